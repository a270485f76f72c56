#include "line_run.h"

#include <cassert>
#include <utility>

namespace tessarind::ui {

LineRun::LineRun(QObject* parent) : QObject(parent), search_(this) {}

LineRun::~LineRun() = default;

void LineRun::find(const engine::Position& position, From from)
{
    assert(position.open());
    hide();
    if (!solver_) {
        solver_ = std::make_unique<engine::Solver>();
        solver_->setStopFlag(search_.stopFlag());
    }
    from_ = from;
    search_.start([this, position, from] {
        Shown line{engine::perfectLine(*solver_, position), position.xToMove(), from};
        return std::function<void()>([this, line = std::move(line)]() mutable {
            shown_ = std::move(line);
            emit found();
        });
    });
}

bool LineRun::hide()
{
    const bool was = finding() || shown_;
    search_.cancel();
    shown_.reset();
    return was;
}

} // namespace tessarind::ui
