import QtQuick

// The five protection tabs (placeholder). Interface:
//   property int selectedTab            0 social, 1 apps, 2 time, 3 websites, 4 security
//   signal tabSelected(int tab)
Item {
    property int selectedTab: 0
    signal tabSelected(int tab)
    implicitHeight: 60
}
