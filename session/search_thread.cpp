#include "search_thread.h"

#include "solver.h"

namespace tessarind::ui {

void SearchThread::cancel()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    stop_ = false;
    request_ = 0;
}

void SearchThread::start(std::function<std::function<void()>()> search)
{
    cancel();
    const std::uint64_t request = request_ = ++requests_;
    // What the search touches is used by this one thread at a time: the
    // previous search has been joined above.
    thread_ = std::thread([this, request, search = std::move(search)] {
        try {
            std::function<void()> deliver = search();
            QMetaObject::invokeMethod(receiver_, [this, request, deliver = std::move(deliver)] {
                if (request != request_)
                    return;
                request_ = 0;
                thread_.join();
                deliver();
            }, Qt::QueuedConnection);
        } catch (const engine::SearchCancelled&) {
            // Abandoned: nothing is handed back.
        }
    });
}

} // namespace tessarind::ui
