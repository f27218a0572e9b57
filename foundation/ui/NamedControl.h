#pragma once
// The one way our forms make their controls: named<QLineEdit>(this, "edG33") creates the control
// with the form as parent and the name as its objectName, the name the form's member carries too:
//
//     edG33 = named<QLineEdit>(this, "edG33");
//     btnClose = named<QPushButton>(this, "btnClose", QStringLiteral("Закрыть"));
//
// Arguments after the name go to the control's constructor before the parent, as Qt's controls
// take them (a button's caption, a label's text).

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

#include <utility>

template <typename Control, typename... Args>
Control* named(QWidget* parent, const char* name, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1StringView(name));
    return control;
}
