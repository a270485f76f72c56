// A private X display with a window manager, and the means to act on it as a
// person does: real pointer and key input through XTEST, close requests
// through the window manager, and reading what the screen shows.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Xlib stays out of this header: its macros clash with the test framework.
struct _XDisplay;
struct _XImage;

namespace e2e {

using Display = _XDisplay;
using Window = unsigned long;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A child process, killed with its process group when this goes away. Its
// standard output and error go to `output` when that names a file.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            int keepFd = -1, const std::string& output = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status once the process has ended, or nothing after `timeout`.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    bool running();
    // True when no process of its group is left.
    bool groupEmpty() const;
    void kill();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Polls `condition` every `interval` until it holds or `timeout` runs out.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::microseconds interval = 10ms);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

class Screenshot {
public:
    Screenshot(Display* display, int x, int y, int width, int height);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    // Pixel at (x, y) relative to the captured area's corner.
    Rgb at(int x, int y) const;
    int width() const { return width_; }
    int height() const { return height_; }
    bool anyIn(int x, int y, int w, int h, const std::function<bool(Rgb)>& test) const;
    // Writes the captured area as a PNG file; false if it cannot.
    bool savePng(const std::string& path) const;

private:
    _XImage* image_ = nullptr;
    int width_, height_;
};

class XSession {
public:
    // Starts Xvfb with a black root, a session bus of its own and, unless
    // told not to, openbox; throws when any of them fails.
    explicit XSession(bool windowManager = true);
    ~XSession();

    const std::string& displayName() const { return displayName_; }
    // The private session bus. A program started on this display is given
    // it, so that it never autolaunches a bus (dbus-launch would stay behind
    // in its process group) nor reaches the machine's own.
    const std::string& busAddress() const { return busAddress_; }
    Display* display() const { return display_; }

    // The viewable client window whose WM_WINDOW_ROLE is `role`, if any.
    std::optional<Window> findWindow(const std::string& role, const std::vector<Window>& except = {});
    std::optional<Window> waitWindow(const std::string& role, std::chrono::milliseconds timeout,
                                     const std::vector<Window>& except = {},
                                     std::chrono::microseconds interval = 10ms);
    bool viewable(Window w);
    // True when the window carries the property, of any type.
    bool hasProperty(Window w, const char* name);
    // The _NET_WM_ICON property's pixels, ARGB, of every size it holds after
    // their width and height; empty if the window has none.
    std::vector<unsigned long> iconData(Window w);
    // WM_CLASS as "instance/class", empty if the window has none.
    std::string windowClass(Window w);
    // Every window with its role and map state, for a failure's message.
    std::string describeWindows();
    std::string describeWindowManager();
    // Top-left corner of the window's drawing area, in screen coordinates.
    std::pair<int, int> origin(Window w);
    // Width and height of the window's drawing area.
    std::pair<int, int> size(Window w);
    // Takes the clipboard and never answers a request for it, as a hung
    // program that copied last would; for the rest of the session.
    void holdClipboardSilently();
    // True when the keyboard's focus is on the window or inside it.
    bool hasFocus(Window w);

    void click(int x, int y);
    // A press of the first button, held until release().
    void press(int x, int y);
    void release();
    void typeText(const std::string& text);
    void key(const char* keysymName, bool shift = false);
    // A key pressed, and held until keyUp().
    void keyDown(const char* keysymName);
    void keyUp(const char* keysymName);
    // A key pressed while `modifier` (such as "Control_L") is held.
    void chord(const char* modifier, const char* keysymName);
    // The window manager's close request, as its close box sends it.
    void requestClose(Window w);

private:
    void startBus();

    std::optional<Process> xvfb_;
    std::optional<Process> bus_;
    std::optional<Process> wm_;
    Display* display_ = nullptr;
    std::string displayName_;
    std::string wmLog_;
    std::string busDir_;
    std::string busAddress_;
};

} // namespace e2e
