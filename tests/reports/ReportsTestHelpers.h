#pragma once

// Values the reports' tests share.

#include <QTimeZone>

// Every report is read in Berlin.
inline const QTimeZone berlin("Europe/Berlin");
