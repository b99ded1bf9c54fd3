#include "player/click_filter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class ClickFilter final : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void()> on_click)
        : QObject(widget), widget_(widget), on_click_(std::move(on_click)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget_) return false;
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                               widget_->rect().contains(mouse->position().toPoint());
            pressed_ = false;
            if (click) on_click_();
        }
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> on_click_;
    bool pressed_ = false;
};

}  // namespace

void OnClick(QWidget* widget, std::function<void()> on_click) {
    widget->installEventFilter(new ClickFilter(widget, std::move(on_click)));
}
