#pragma once

#include <QString>

class QWidget;

// Types the text into the widget key by key, any script included.
void typeText(QWidget *widget, const QString &text);
