import QtQuick
import VeskRuzav.Habits as Habits

// The Habits tab's screen: the habit area's tracker, given the tab's stack for the screens it pushes (adding
// habits, the report).
Habits.HabitTrackerView {
}
