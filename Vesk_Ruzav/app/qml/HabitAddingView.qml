import QtQuick
import VeskRuzav.Habits as Habits

// Adding habits, pushed on the Habits tab's stack.
Habits.HabitAddingView {
}
