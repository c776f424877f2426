import QtQuick
import VeskRuzav.Habits as Habits

// The habit report, pushed on the Habits tab's stack.
Habits.HabitReportView {
}
