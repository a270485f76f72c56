/*
 * Starts child processes, brings up a throwaway X server with a session bus and optionally a
 * window manager, and lets a test look at and drive the windows on it. Each helper program runs as
 * a Process in its own process group, so ending one also ends what it left in that group. XSession
 * starts Xvfb first, because the display number it reports is needed to open the connection and to
 * set DISPLAY for the programs that follow. Lookups poll through waitUntil, since other clients
 * change the window tree at their own pace. Input is faked through XTest on the same connection,
 * and a Screenshot holds a copy of screen pixels to examine or save.
 */
#include <X11/Xlib.h>

#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

// The child gets exactly the given environment and, beyond the standard streams, only keepFd;
// passing -1 keeps no extra descriptor, as the closing loop never reaches that value. An empty
// output leaves stdout and stderr shared with the test.
Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 int keepFd, const std::string& output)
{
    // Both pointer arrays are built before the fork, so the child need not allocate memory between
    // fork and exec. They point into the caller's strings and end in a null pointer, as exec
    // requires.
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Its own process group, ended with the test even if the test dies.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!output.empty()) {
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // Without this the program would inherit descriptors of the test, such as its X
        // connection, and hold them open.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd)
                close(fd);
        // The program is searched for along the test's own PATH, not the one in envp; envp only
        // becomes the new program's environment.
        execvpe(args[0], args.data(), envp.data());
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the test, and waitExit then reports 127.
        _exit(127);
    }
    // Parent and child both set the group, so it exists whichever runs first; a kill of the group
    // straight after construction then finds it.
    setpgid(pid_, pid_);
}

Process::~Process() { kill(); }

// A zero timeout makes a single check, which also reaps the child and stores its status if it has
// ended.
bool Process::running() { return !waitExit(0ms).has_value(); }

// Returns the exit code, or 128 plus the signal number for a killed child: SIGKILL is 9, so it
// gives 137. Returns nullopt if the child still runs at the deadline.
std::optional<int> Process::waitExit(std::chrono::milliseconds timeout)
{
    // A child can be reaped only once, so later calls must answer from the stored status instead
    // of asking waitpid again.
    if (status_)
        return status_;
    const auto deadline = Clock::now() + timeout;
    do {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return status_;
        }
        if (timeout > 0ms)
            std::this_thread::sleep_for(5ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

// Signal 0 delivers nothing and only tests whether the group has members. The child itself still
// counts until waitExit has reaped it, even if it has already ended.
bool Process::groupEmpty() const { return ::kill(-pid_, 0) != 0; }

// Asks with SIGTERM first and forces after two seconds, so a stubborn child can hold the caller
// for about seven seconds at most. The last signal goes to the group even when the child ended
// long ago, since its own children may outlive it.
void Process::kill()
{
    if (pid_ <= 0)
        return;
    if (!status_) {
        ::kill(-pid_, SIGTERM);
        if (!waitExit(2000ms)) {
            ::kill(-pid_, SIGKILL);
            waitExit(5000ms);
        }
    }
    ::kill(-pid_, SIGKILL);  // anything it left behind in its group
}

// The condition is tested before the clock, so it runs at least once even with a zero timeout. It
// is called repeatedly and may have side effects, as the window manager probe does when it drains
// events.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::microseconds interval)
{
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

// The rectangle is given in root window coordinates, while at() counts from the rectangle's own
// top left corner.
Screenshot::Screenshot(Display* display, int x, int y, int width, int height)
    : width_(width), height_(height)
{
    image_ = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (!image_)
        throw std::runtime_error("XGetImage failed");
}

Screenshot::~Screenshot() { XDestroyImage(image_); }

// Points outside the image give -1 in all three parts, a value no real pixel can have.
Rgb Screenshot::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {-1, -1, -1};
    // The shifts take red from the top byte of a 24-bit pixel: 0x336699 gives 51, 102, 153.
    const unsigned long p = XGetPixel(image_, x, y);
    return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

// Scans row by row and stops at the first match. Parts of the area outside the image are still
// passed to the test, as -1 colours, and an empty area gives false.
bool Screenshot::anyIn(int x, int y, int w, int h, const std::function<bool(Rgb)>& test) const
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (test(at(i, j)))
                return true;
    return false;
}

bool Screenshot::savePng(const std::string& path) const
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Nothing with a destructor is made between setjmp and libpng's longjmp.
    std::vector<unsigned char> row(3 * static_cast<std::size_t>(width_));
    bool ok = png && info;
    // setjmp returns 0 on the first pass; a libpng error in any call below jumps back here with a
    // nonzero value and lands in the else branch.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Rgb c = at(x, y);
                // Three bytes per pixel, so the pixel at x = 2 fills bytes 6 to 8 of the row.
                row[3 * x] = static_cast<unsigned char>(c.r);
                row[3 * x + 1] = static_cast<unsigned char>(c.g);
                row[3 * x + 2] = static_cast<unsigned char>(c.b);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing comes first in the condition so that it happens on failure too. Its result matters,
    // because buffered data may only fail to reach the disk at this point.
    return std::fclose(file) == 0 && ok;
}

XSession::XSession(bool windowManager)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    // Xvfb picks a free display number itself and writes it to the pipe, so sessions can run side
    // by side. The write end is the one descriptor it may keep.
    xvfb_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-br",
                                           "-nolisten", "tcp", "-screen", "0", "2000x1500x24"},
                  std::vector<std::string>{"PATH=/usr/bin:/bin"}, fds[1]);
    // With the test's copy of the write end closed, the read below sees end of file if Xvfb dies,
    // instead of waiting out the timeout.
    close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    // Reads one byte at a time up to the newline; the ten seconds apply to each byte, not to the
    // whole number.
    while (poll(&pfd, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    displayName_ = ":" + number;
    display_ = XOpenDisplay(displayName_.c_str());
    if (!display_)
        throw std::runtime_error("cannot open " + displayName_);
    // The bus is started before the early return, so sessions without a window manager have one
    // too.
    startBus();
    if (!windowManager)
        return;

    // The process id and display number together keep logs of concurrent sessions apart.
    wmLog_ = "/tmp/tessarind-wm-" + std::to_string(getpid()) + number + ".log";
    wm_.emplace(std::vector<std::string>{"openbox", "--sm-disable"},
                std::vector<std::string>{"DISPLAY=" + displayName_, "PATH=/usr/bin:/bin",
                                         "HOME=/tmp"},
                -1, wmLog_);
    // The window manager is ready once it takes on a window of ours: it
    // reparents a probe into a frame. Its check property alone comes too
    // early, while a map request can still be dropped.
    const Window probe = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    // Selected before mapping, otherwise the reparenting could happen before the server knows to
    // report it.
    XSelectInput(display_, probe, StructureNotifyMask);
    XMapWindow(display_, probe);
    XFlush(display_);
    bool managed = false;
    waitUntil(
        [&] {
            // XNextEvent blocks on an empty queue, so it is called only while XPending counts
            // something; that keeps the timeout effective.
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == ReparentNotify && e.xreparent.window == probe)
                    managed = true;
            }
            return managed;
        },
        10000ms, 1ms);
    XDestroyWindow(display_, probe);
    // True discards the events still queued for the probe, so that they do not linger on the
    // connection.
    XSync(display_, True);
    if (!managed)
        throw std::runtime_error("the window manager did not start");
}

void XSession::startBus()
{
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // string literal pointer.
    char dir[] = "/tmp/tessarind-bus-XXXXXX";
    if (!mkdtemp(dir))
        throw std::runtime_error("cannot make a folder for the session bus");
    busDir_ = dir;
    const std::string socket = busDir_ + "/bus";
    busAddress_ = "unix:path=" + socket;
    // The session configuration, so that services such as the
    // accessibility bus are activated on it as on a desktop.
    bus_.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                          "--address=" + busAddress_},
                 std::vector<std::string>{"DISPLAY=" + displayName_, "PATH=/usr/bin:/bin", "HOME=/tmp",
                                          "XDG_RUNTIME_DIR=" + busDir_},
                 -1, busDir_ + "/log");
    // The wait ends when the socket appears or the daemon exits; the second running() check tells
    // these apart and spares the full timeout after an early exit.
    if (!waitUntil([&] { return access(socket.c_str(), F_OK) == 0 || !bus_->running(); }, 10000ms)
        || !bus_->running())
        throw std::runtime_error("the session bus did not start");
}

// The connection is closed before the server is stopped, because Xlib ends the whole process when
// its server disappears under it. Xvfb goes last, as the others were started on its display, and
// the bus folder is removed once the daemon writing there has ended.
XSession::~XSession()
{
    if (display_)
        XCloseDisplay(display_);
    wm_.reset();
    bus_.reset();
    xvfb_.reset();
    if (!wmLog_.empty())
        std::remove(wmLog_.c_str());
    if (!busDir_.empty())
        std::filesystem::remove_all(busDir_);
}

namespace {

// Returns an empty string for a window with no role. The length of 64 counts 32-bit units, so at
// most 256 bytes are read.
std::string windowRole(Display* d, Window w)
{
    const Atom role = XInternAtom(d, "WM_WINDOW_ROLE", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string result;
    if (XGetWindowProperty(d, w, role, 0, 64, False, AnyPropertyType, &type, &format, &n, &after,
                           &data) == Success && data) {
        result.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return result;
}

// Appends the descendants of w, each parent before its children, but not w itself. A window that
// has vanished makes XQueryTree fail, and its branch is skipped.
void collect(Display* d, Window w, std::vector<Window>& out)
{
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i) {
        out.push_back(children[i]);
        collect(d, children[i], out);
    }
    if (children)
        XFree(children);
}

// Xlib's default handler ends the process on an error such as a bad window; with this one the
// failed call just returns its failure value.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

bool XSession::hasProperty(Window w, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display_, name, False);
    const bool got = XGetWindowProperty(display_, w, property, 0, 1, False, AnyPropertyType, &type, &format,
                                        &n, &after, &data) == Success;
    if (data)
        XFree(data);
    // A missing property still counts as Success, with type None, so both must be checked. A
    // property that exists but is empty gives true.
    return got && type != None;
}

// Returns the raw property, in which each image is its width, its height and then its pixels: a
// single 16x16 icon gives 2 + 256 = 258 values.
std::vector<unsigned long> XSession::iconData(Window w)
{
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display_, "_NET_WM_ICON", False);
    std::vector<unsigned long> pixels;
    if (XGetWindowProperty(display_, w, property, 0, 1 << 22, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) == Success && data && format == 32) {
        // Xlib hands out format 32 data as an array of long, even where long has 64 bits, so
        // reading it as 32-bit integers would be wrong there.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        pixels.assign(values, values + n);
    }
    if (data)
        XFree(data);
    return pixels;
}

// Joins the two halves as name/class, or returns an empty string if the window has no class hint.
std::string XSession::windowClass(Window w)
{
    XClassHint hint{};
    if (!XGetClassHint(display_, w, &hint))
        return {};
    std::string both = std::string(hint.res_name ? hint.res_name : "") + "/" + (hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
    return both;
}

// Viewable is stricter than mapped: all ancestors must be mapped as well.
bool XSession::viewable(Window w)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

std::string XSession::describeWindowManager()
{
    if (!wm_)
        return "none";
    if (!wm_->running())
        return "ended";
    // Linux names here the kernel function the process sleeps in, which helps to tell a stuck
    // window manager from an idle one.
    std::ifstream wchan("/proc/" + std::to_string(wm_->pid()) + "/wchan");
    std::string w;
    std::getline(wchan, w);
    std::ifstream log(wmLog_);
    return "running, waiting in " + w + ", said: "
        + std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

// Lists windows that are viewable or have a role, so unmapped helpers without one do not crowd the
// text. An entry looks like [4194305 640x480 viewable role main].
std::string XSession::describeWindows()
{
    auto previous = XSetErrorHandler(ignoreErrors);
    std::vector<Window> all;
    collect(display_, DefaultRootWindow(display_), all);
    std::string text;
    for (Window w : all) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_, w, &a))
            continue;
        const std::string role = windowRole(display_, w);
        if (role.empty() && a.map_state != IsViewable)
            continue;
        text += " [" + std::to_string(w) + " " + std::to_string(a.width) + "x" + std::to_string(a.height)
            + (a.map_state == IsViewable ? " viewable" : a.map_state == IsUnmapped ? " unmapped" : " unviewable")
            + (role.empty() ? "" : " role " + role) + "]";
    }
    // Makes the server answer everything sent so far, so that late errors still meet the ignoring
    // handler and not the restored one.
    XSync(display_, False);
    XSetErrorHandler(previous);
    return text;
}

// Returns the first viewable window in tree order whose role equals the given one. Windows in
// except are passed over, which lets a caller find a second window with the same role.
std::optional<Window> XSession::findWindow(const std::string& role, const std::vector<Window>& except)
{
    // Windows may vanish while they are looked at.
    auto previous = XSetErrorHandler(ignoreErrors);
    std::vector<Window> all;
    collect(display_, DefaultRootWindow(display_), all);
    std::optional<Window> found;
    for (Window w : all) {
        if (std::find(except.begin(), except.end(), w) != except.end())
            continue;
        if (windowRole(display_, w) == role && viewable(w)) {
            found = w;
            break;
        }
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    return found;
}

// Each attempt walks the whole window tree again, so a short interval costs many round trips. On
// timeout the result is empty.
std::optional<Window> XSession::waitWindow(const std::string& role, std::chrono::milliseconds timeout,
                                           const std::vector<Window>& except,
                                           std::chrono::microseconds interval)
{
    std::optional<Window> found;
    waitUntil([&] { return (found = findWindow(role, except)).has_value(); }, timeout, interval);
    return found;
}

// Translates the window's own corner to root coordinates. Its attributes would give a position
// relative to its parent, which is the frame when a window manager has reparented it.
std::pair<int, int> XSession::origin(Window w)
{
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

// The size of the window itself, without a window manager's frame; 0 by 0 if it cannot be read.
std::pair<int, int> XSession::size(Window w)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, w, &attributes))
        return {0, 0};
    return {attributes.width, attributes.height};
}

void XSession::holdClipboardSilently()
{
    // An unmapped window of the session's own owns the clipboard; the
    // session never reads its requests, so none is answered.
    const Window owner = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), owner, CurrentTime);
    XSync(display_, False);
    // XSetSelectionOwner reports no refusal, so the server is asked who owns the selection now.
    // The window is left in place, because destroying it would give up the ownership.
    if (XGetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False)) != owner)
        throw std::runtime_error("the clipboard could not be taken");
}

bool XSession::hasFocus(Window w)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // The focus may rest on a window inside the client's.
    while (focus != None && focus != PointerRoot) {
        if (focus == w)
            return true;
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        // The window just below the root has already been compared with w, so there is nothing
        // left to climb to.
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

// Takes root coordinates. The pointer moves first because a faked button acts wherever the pointer
// is. XSync only ensures that the server has handled the input, so the client may still need
// waiting for.
void XSession::click(int x, int y)
{
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

// Leaves the button held until release() is called, which allows a drag or a check of the pressed
// state in between.
void XSession::press(int x, int y)
{
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
}

void XSession::release()
{
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

// Takes an X keysym name such as Return. Only the key's code is sent, so a name that needs Shift,
// such as A, gives the lower case letter unless shift is set.
void XSession::key(const char* keysymName, bool shift)
{
    const KeyCode shiftKey = XKeysymToKeycode(display_, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
    if (shift)
        XTestFakeKeyEvent(display_, shiftKey, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display_, shiftKey, False, CurrentTime);
    XSync(display_, False);
}

void XSession::keyDown(const char* keysymName)
{
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysymName)), True, CurrentTime);
    XSync(display_, False);
}

void XSession::keyUp(const char* keysymName)
{
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysymName)), False, CurrentTime);
    XSync(display_, False);
}

// The modifier stays down around the whole key stroke: Control_L with c sends Control down, c
// down, c up, Control up.
void XSession::chord(const char* modifier, const char* keysymName)
{
    const KeyCode held = XKeysymToKeycode(display_, XStringToKeysym(modifier));
    XTestFakeKeyEvent(display_, held, True, CurrentTime);
    key(keysymName);
    XTestFakeKeyEvent(display_, held, False, CurrentTime);
    XSync(display_, False);
}

void XSession::typeText(const std::string& text)
{
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (char c : text) {
        // The keysym name of a letter or digit is the character itself, so a one-character string
        // will do. Capitals become the lower case key with Shift held: "Hi" sends Shift down, h,
        // Shift up, i.
        const char name[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(c))), 0};
        const bool upper = std::isupper(static_cast<unsigned char>(c));
        if (upper)
            XTestFakeKeyEvent(display_, shift, True, CurrentTime);
        key(name);
        if (upper)
            XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    XSync(display_, False);
}

// Asks the window manager to close the window, as a taskbar would. The message names w but goes to
// the root window with the substructure masks, which is where a window manager listens for such
// requests.
void XSession::requestClose(Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // from a pager or tool, acting for the user
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(display_, False);
}

} // namespace e2e
