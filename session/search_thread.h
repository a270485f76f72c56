// One engine search at a time on a thread of its own, for an object of the
// GUI thread: the result reaches that object through its event loop, and a
// search abandoned or replaced first hands back nothing.
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace tessarind::ui {

class SearchThread {
public:
    // `receiver` must outlive this, as when this is one of its members.
    explicit SearchThread(QObject* receiver) : receiver_(receiver) {}
    // Stops a search under way and waits for its thread, which ends promptly.
    ~SearchThread() { cancel(); }
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // Raised while the search under way is to stop: give it to the engine.
    const std::atomic<bool>* stopFlag() const { return &stop_; }

    // Abandons a search under way, then runs `search` on the thread. The
    // search returns what to do with its result, run on the GUI thread, or
    // throws engine::SearchCancelled once the stop flag is raised.
    void start(std::function<std::function<void()>()> search);
    // Abandons the search under way, if any.
    void cancel();
    bool running() const { return request_ != 0; }

private:
    QObject* receiver_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Counts searches; 0 while none is under way. A result of an abandoned
    // one carries an older number and is dropped.
    std::uint64_t request_ = 0;
    std::uint64_t requests_ = 0;
};

} // namespace tessarind::ui
