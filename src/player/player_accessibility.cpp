// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

#include "player/meter_box.h"
#include "player/readout_widget.h"
#include "player/switch_icon.h"
#include "player/volume_knob.h"

namespace {

class SwitchIconAccessible final : public QAccessibleWidget {
public:
    explicit SwitchIconAccessible(SwitchIcon* icon)
        : QAccessibleWidget(icon, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Icon()->IsChecked();
        if (!Icon()->IsOperable()) state.disabled = true;
        return state;
    }

    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }

    void doAction(const QString& action_name) override {
        if (action_name == toggleAction() || action_name == pressAction()) Icon()->Click();
    }

private:
    SwitchIcon* Icon() const { return static_cast<SwitchIcon*>(widget()); }
};

class VolumeKnobAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit VolumeKnobAccessible(VolumeKnob* knob)
        : QAccessibleWidget(knob, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return QStringLiteral("%1 %").arg(Knob()->Percent());
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return Knob()->Percent(); }
    void setCurrentValue(const QVariant& value) override { Knob()->MoveToPercent(value.toInt()); }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return StepPercent(); }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }

    void doAction(const QString& action_name) override {
        if (action_name == increaseAction())
            Knob()->MoveToPercent(Knob()->Percent() + StepPercent());
        else if (action_name == decreaseAction())
            Knob()->MoveToPercent(Knob()->Percent() - StepPercent());
    }

private:
    VolumeKnob* Knob() const { return static_cast<VolumeKnob*>(widget()); }
    // One place of the knob.
    int StepPercent() const {
        return Knob()->Travel() > 0 ? std::max(100 / Knob()->Travel(), 1) : 1;
    }
};

QAccessibleInterface* PlayerControlInterface(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("SwitchIcon")) {
        if (auto* icon = qobject_cast<SwitchIcon*>(object)) return new SwitchIconAccessible(icon);
    } else if (class_name == QLatin1String("VolumeKnob")) {
        if (auto* knob = qobject_cast<VolumeKnob*>(object)) return new VolumeKnobAccessible(knob);
    } else if (class_name == QLatin1String("ReadoutWidget") ||
               class_name == QLatin1String("MeterPaintBox")) {
        // Read-only texts: the name (and for the meter the description)
        // says what the picture shows.
        if (auto* widget = qobject_cast<QWidget*>(object))
            return new QAccessibleWidget(widget, QAccessible::StaticText);
    }
    return nullptr;
}

}  // namespace

void InstallPlayerAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(PlayerControlInterface);
}
