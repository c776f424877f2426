import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the habit screens in a 24 by 24 box like a text glyph: every symbol of the built-in
// habits and their categories ("sunrise", "moon.stars", "hands.clap", ...) and the few the screens
// draw beside them ("star.fill", "person.fill", "flame.fill", "calendar", "trash", "chart.bar.fill").
// Names the kit already draws ("checkmark", "chevron.left", "chevron.right", "plus", "xmark",
// "info.circle", "timer") go to DrawnSymbol. `available` tells whether the name is drawn at all.
//
//     HabitSymbol { name: "sunrise"; pointSize: 20; color: "#62B7D5" }
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    // The marks cut into filled symbols.
    property color knockoutColor: "white"

    // Each symbol: `fill` is filled and outlined in the colour, `stroke` outlined in the colour, `knock`
    // outlined in the knockout colour over the filled parts.
    readonly property var table: ({
        "sun.max": {
            stroke: "M 8 12 A 4 4 0 1 0 16 12 A 4 4 0 1 0 8 12 Z M 18.6 12 L 21.3 12 M 16.67 7.33 L 18.58 5.42 M 12 "
                + "5.4 L 12 2.7 M 7.33 7.33 L 5.42 5.42 M 5.4 12 L 2.7 12 M 7.33 16.67 L 5.42 18.58 M 12 18.6 L 12 "
                + "21.3 M 16.67 16.67 L 18.58 18.58"
        },
        "sun.min": {
            stroke: "M 8 12 A 4 4 0 1 0 16 12 A 4 4 0 1 0 8 12 Z M 18.8 12 L 19.6 12 M 16.81 7.19 L 17.37 6.63 M 12 "
                + "5.2 L 12 4.4 M 7.19 7.19 L 6.63 6.63 M 5.2 12 L 4.4 12 M 7.19 16.81 L 6.63 17.37 M 12 18.8 L 12 "
                + "19.6 M 16.81 16.81 L 17.37 17.37"
        },
        "sunrise": {
            stroke: "M 2.5 15 L 21.5 15 M 7.5 15 A 4.5 4.5 0 0 1 16.5 15 M 5.8 12.74 L 3.73 11.99 M 8.21 9.59 L 6.95 "
                + "7.79 M 12 8.4 L 12 6.2 M 15.79 9.59 L 17.05 7.79 M 18.2 12.74 L 20.27 11.99 M 12 21.8 L 12 17.6 "
                + "M 9.9 19.6 L 12 17.5 L 14.1 19.6"
        },
        "sunset": {
            stroke: "M 2.5 15 L 21.5 15 M 7.5 15 A 4.5 4.5 0 0 1 16.5 15 M 5.8 12.74 L 3.73 11.99 M 8.21 9.59 L 6.95 "
                + "7.79 M 12 8.4 L 12 6.2 M 15.79 9.59 L 17.05 7.79 M 18.2 12.74 L 20.27 11.99 M 12 17.3 L 12 21.6 "
                + "M 9.9 19.6 L 12 21.7 L 14.1 19.6"
        },
        "sunrise.circle": {
            stroke: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z M 6.5 15 L 17.5 15 M 8.8 15 A 3.2 3.2 "
                + "0 0 1 15.2 15 M 7.84 12.6 L 6.63 11.9 M 12 10.2 L 12 8.8 M 16.16 12.6 L 17.37 11.9"
        },
        "sun.max.circle": {
            stroke: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z M 9.2 12 A 2.8 2.8 0 1 0 14.8 12 A 2.8 "
                + "2.8 0 1 0 9.2 12 Z M 16.6 12 L 18 12 M 15.25 8.75 L 16.24 7.76 M 12 7.4 L 12 6 M 8.75 8.75 L "
                + "7.76 7.76 M 7.4 12 L 6 12 M 8.75 15.25 L 7.76 16.24 M 12 16.6 L 12 18 M 15.25 15.25 L 16.24 "
                + "16.24"
        },
        "moon.stars": {
            fill: "M 18.5 1.7 Q 18.84 4.16 21.3 4.5 Q 18.84 4.84 18.5 7.3 Q 18.16 4.84 15.7 4.5 Q 18.16 4.16 18.5 "
                + "1.7 Z M 21 8.9 Q 21.19 10.31 22.6 10.5 Q 21.19 10.69 21 12.1 Q 20.81 10.69 19.4 10.5 Q 20.81 "
                + "10.31 21 8.9 Z",
            stroke: "M 18.43 14.58 A 8 8 0 1 1 10.26 5.5 A 6.3 6.3 0 0 0 18.43 14.58 Z"
        },
        "moon.circle": {
            fill: "M 15.98 12.98 A 5 5 0 1 1 10.52 7.52 A 4 4 0 0 0 15.98 12.98 Z",
            stroke: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z"
        },
        "moon.haze": {
            stroke: "M 18.89 11.76 A 7.5 7.5 0 1 1 11.12 3.01 A 6 6 0 0 0 18.89 11.76 Z M 2.5 19 L 12.5 19 M 15.5 19 "
                + "L 21.5 19 M 6 22 L 18 22"
        },
        "moon.zzz": {
            stroke: "M 17.87 15.41 A 8 8 0 1 1 9.64 6.01 A 6.4 6.4 0 0 0 17.87 15.41 Z M 14.5 2.8 L 18.5 2.8 L 14.5 "
                + "6.8 L 18.5 6.8 M 19 9 L 21.8 9 L 19 11.8 L 21.8 11.8"
        },
        "sparkles": {
            fill: "M 9.5 6 Q 10.4 12.6 17 13.5 Q 10.4 14.4 9.5 21 Q 8.6 14.4 2 13.5 Q 8.6 12.6 9.5 6 Z M 18.2 1.8 Q "
                + "18.61 4.79 21.6 5.2 Q 18.61 5.61 18.2 8.6 Q 17.79 5.61 14.8 5.2 Q 17.79 4.79 18.2 1.8 Z M 18.8 "
                + "16.4 Q 19.09 18.51 21.2 18.8 Q 19.09 19.09 18.8 21.2 Q 18.51 19.09 16.4 18.8 Q 18.51 18.51 18.8 "
                + "16.4 Z"
        },
        "star.fill": {
            fill: "M 12 2.6 L 14.47 9.2 L 21.51 9.51 L 15.99 13.9 L 17.88 20.69 L 12 16.8 L 6.12 20.69 L 8.01 13.9 "
                + "L 2.49 9.51 L 9.53 9.2 Z"
        },
        "star.leadinghalf.filled": {
            fill: "M 12 2.6 L 9.53 9.2 L 2.49 9.51 L 8.01 13.9 L 6.12 20.69 L 12 16.8 Z",
            stroke: "M 12 2.6 L 14.47 9.2 L 21.51 9.51 L 15.99 13.9 L 17.88 20.69 L 12 16.8 L 6.12 20.69 L 8.01 13.9 "
                + "L 2.49 9.51 L 9.53 9.2 Z"
        },
        "heart": {
            stroke: "M 12 20.5 C 5 16 2.5 12.5 2.5 8.8 C 2.5 5.7 4.8 3.5 7.4 3.5 C 9.4 3.5 11 4.7 12 6.5 C 13 4.7 "
                + "14.6 3.5 16.6 3.5 C 19.2 3.5 21.5 5.7 21.5 8.8 C 21.5 12.5 19 16 12 20.5 Z"
        },
        "heart.circle": {
            stroke: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z M 12 16.65 C 8.5 14.4 7.25 12.65 7.25 "
                + "10.8 C 7.25 9.25 8.4 8.15 9.7 8.15 C 10.7 8.15 11.5 8.75 12 9.65 C 12.5 8.75 13.3 8.15 14.3 8.15 "
                + "C 15.6 8.15 16.75 9.25 16.75 10.8 C 16.75 12.65 15.5 14.4 12 16.65 Z"
        },
        "face.smiling": {
            stroke: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z M 8 14.2 Q 12 18 16 14.2 M 9 8.8 L 9 "
                + "10 M 15 8.8 L 15 10"
        },
        "face.smiling.inverse": {
            fill: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z",
            knock: "M 8 14.2 Q 12 18 16 14.2 M 9 8.8 L 9 10 M 15 8.8 L 15 10"
        },
        "hand.raised": {
            stroke: "M 7 11 L 7 15.5 C 7 19.3 9.3 21.5 12.3 21.5 C 15.3 21.5 17 19.3 17 15.5 L 17 11.5 M 7 12 L 7 6.5 "
                + "M 10.3 10.5 L 10.3 3.8 M 13.7 10.5 L 13.7 4.5 M 17 12 L 17 7.5 M 7 15 L 4.3 12.2"
        },
        "hand.raised.fingers.spread": {
            stroke: "M 7 11 L 7 15.5 C 7 19.3 9.3 21.5 12.3 21.5 C 15.3 21.5 17 19.3 17 15.5 L 17 11.5 M 7 12 L 5.6 "
                + "6.2 M 10.2 10.5 L 9.6 3.6 M 13.8 10.5 L 14.6 4 M 17 12 L 19.2 7.4 M 7 15 L 3.4 12.6"
        },
        "hands.clap": {
            stroke: "M 5.41 8.14 L 5.4 7.16 L 5.76 6.26 L 6.44 5.56 L 7.34 5.17 L 8.31 5.16 L 9.22 5.52 L 9.92 6.2 L "
                + "10.3 7.1 L 12.8 18.84 L 11.93 20.55 L 9.39 21.1 L 7.91 19.88 Z M 13.7 7.1 L 14.08 6.2 L 14.78 "
                + "5.52 L 15.69 5.16 L 16.66 5.17 L 17.56 5.56 L 18.24 6.26 L 18.6 7.16 L 18.59 8.14 L 16.09 19.88 "
                + "L 14.61 21.1 L 12.07 20.55 L 11.2 18.84 Z M 12 1.8 L 12 3.2 M 7.8 2.6 L 8.6 3.8 M 16.2 2.6 L "
                + "15.4 3.8"
        },
        "brain.head.profile": {
            stroke: "M 7.5 21.5 L 7.5 17.7 C 5 16 3.5 13.5 3.5 10.5 C 3.5 5.8 7.3 2.5 12 2.5 C 16.5 2.5 19.5 5.6 19.5 "
                + "9.6 L 21.2 13.2 L 19.5 13.8 L 19.5 16.3 C 19.5 17.4 18.7 18.2 17.6 18.2 L 15.5 18.2 L 15.5 21.5 "
                + "M 11.5 13 L 11.5 15.5 M 9.3 13 C 7.8 13 7.1 11.3 8.1 10.3 C 7.6 8.6 9.3 7.2 10.7 7.9 C 11.3 6.5 "
                + "13.7 6.5 14.2 7.9 C 15.7 7.6 16.8 9 16 10.4 C 16.8 11.7 15.8 13.2 14.2 13 Z"
        },
        "book": {
            stroke: "M 12 6.5 C 10 5 7 4.5 2.8 5 L 2.8 18.5 C 7 18 10 18.5 12 20 C 14 18.5 17 18 21.2 18.5 L 21.2 5 C "
                + "17 4.5 14 5 12 6.5 Z M 12 6.5 L 12 20"
        },
        "text.book.closed": {
            stroke: "M 19 17.5 L 19 3 L 7 3 C 5.6 3 4.5 4.1 4.5 5.5 L 4.5 19.5 C 4.5 18.4 5.4 17.5 6.5 17.5 L 19 17.5 "
                + "L 19 21.5 L 6.5 21.5 C 5.4 21.5 4.5 20.6 4.5 19.5 M 8.5 7 L 15.5 7 M 8.5 10.2 L 15.5 10.2 M 8.5 "
                + "13.4 L 13 13.4"
        },
        "books.vertical": {
            stroke: "M 3.8 4 L 7 4 Q 7.8 4 7.8 4.8 L 7.8 19.7 Q 7.8 20.5 7 20.5 L 3.8 20.5 Q 3 20.5 3 19.7 L 3 4.8 Q "
                + "3 4 3.8 4 Z M 8.6 7 L 11.8 7 Q 12.6 7 12.6 7.8 L 12.6 19.7 Q 12.6 20.5 11.8 20.5 L 8.6 20.5 Q "
                + "7.8 20.5 7.8 19.7 L 7.8 7.8 Q 7.8 7 8.6 7 Z M 12.05 8.26 L 16.51 7.14 L 19.78 20.24 L 15.31 "
                + "21.35 Z M 3 7.5 L 7.8 7.5 M 3 17 L 7.8 17 M 7.8 10.2 L 12.6 10.2 M 7.8 17.5 L 12.6 17.5"
        },
        "house": {
            stroke: "M 2.8 11.2 L 12 3.5 L 21.2 11.2 M 5.5 9 L 5.5 20.5 L 18.5 20.5 L 18.5 9 M 10 20.5 L 10 14.5 L 14 "
                + "14.5 L 14 20.5"
        },
        "fork.knife": {
            stroke: "M 5.5 3 L 5.5 8.5 C 5.5 10.2 6.5 11 8 11 C 9.5 11 10.5 10.2 10.5 8.5 L 10.5 3 M 8 3 L 8 21 M 17 "
                + "21 L 17 3 C 14.8 4.5 14 7.5 14 11 C 14 12.6 15 13.5 17 13.5"
        },
        "banknote": {
            stroke: "M 4 6 L 20 6 Q 21.5 6 21.5 7.5 L 21.5 16.5 Q 21.5 18 20 18 L 4 18 Q 2.5 18 2.5 16.5 L 2.5 7.5 Q "
                + "2.5 6 4 6 Z M 9 12 A 3 3 0 1 0 15 12 A 3 3 0 1 0 9 12 Z M 6 12 L 6.05 12 M 18 12 L 18.05 12"
        },
        "leaf": {
            stroke: "M 5.5 18.5 C 4 10.5 8.5 4.2 20.5 3.5 C 20.5 14.5 14.5 20 5.5 18.5 Z M 3 21 L 14 10"
        },
        "figure.walk": {
            stroke: "M 11.1 4.2 A 1.9 1.9 0 1 0 14.9 4.2 A 1.9 1.9 0 1 0 11.1 4.2 Z M 12.6 7.6 L 11.2 13.6 M 11.2 "
                + "13.6 L 14 16.8 L 14 21.5 M 11.2 13.6 L 9.3 17.4 L 6.8 21 M 12.4 8.3 L 9.2 10.6 L 8.4 13.6 M 12.4 "
                + "8.3 L 14.9 11 L 17.6 11.6"
        },
        "figure.walk.diamond": {
            stroke: "M 12 1.5 L 22.5 12 L 12 22.5 L 1.5 12 Z M 11.42 7.85 A 1.06 1.06 0 1 0 13.54 7.85 A 1.06 1.06 0 "
                + "1 0 11.42 7.85 Z M 12.26 9.76 L 11.47 13.12 M 11.47 13.12 L 13.04 14.91 L 13.04 17.54 M 11.47 "
                + "13.12 L 10.41 15.24 L 9.01 17.26 M 12.14 10.15 L 10.35 11.44 L 9.9 13.12 M 12.14 10.15 L 13.54 "
                + "11.66 L 15.06 12"
        },
        "figure.stand": {
            stroke: "M 10 4 A 2 2 0 1 0 14 4 A 2 2 0 1 0 10 4 Z M 12 7.3 L 12 14.5 M 9.3 21.5 L 12 14.5 L 14.7 21.5 M "
                + "8.6 13.4 L 9.2 9.3 L 12 7.8 L 14.8 9.3 L 15.4 13.4"
        },
        "figure.flexibility": {
            stroke: "M 7.7 5.2 A 1.9 1.9 0 1 0 11.5 5.2 A 1.9 1.9 0 1 0 7.7 5.2 Z M 10.3 8.4 Q 10.8 11.6 12 14.4 M "
                + "8.6 21.5 L 12 14.4 L 15.6 21.5 M 10.6 9.4 Q 14.2 8 17.2 3 M 10.8 10.4 L 7.6 12.6 L 9.4 14.6"
        },
        "figure.strengthtraining.traditional": {
            stroke: "M 10.1 8.2 A 1.9 1.9 0 1 0 13.9 8.2 A 1.9 1.9 0 1 0 10.1 8.2 Z M 12 11.3 L 12 16.2 M 8.8 21.5 L "
                + "12 16.2 L 15.2 21.5 M 7 4.5 L 7.6 9.6 L 12 11.8 L 16.4 9.6 L 17 4.5 M 2.5 4.5 L 21.5 4.5 M 4 2.4 "
                + "L 4 6.6 M 20 2.4 L 20 6.6"
        },
        "figure.2": {
            stroke: "M 5.2 4.2 A 1.8 1.8 0 1 0 8.8 4.2 A 1.8 1.8 0 1 0 5.2 4.2 Z M 7 7.05 L 7 13.22 M 4.53 19.4 L 7 "
                + "13.22 L 9.47 19.4 M 3.77 11.8 L 7 8.19 L 10.23 11.8 M 15.2 4.2 A 1.8 1.8 0 1 0 18.8 4.2 A 1.8 "
                + "1.8 0 1 0 15.2 4.2 Z M 17 7.05 L 17 13.22 M 14.53 19.4 L 17 13.22 L 19.47 19.4 M 13.77 11.8 L 17 "
                + "8.19 L 20.23 11.8"
        },
        "figure.and.child.holdinghands": {
            stroke: "M 5.7 4.2 A 1.8 1.8 0 1 0 9.3 4.2 A 1.8 1.8 0 1 0 5.7 4.2 Z M 7.5 7.05 L 7.5 13.22 M 5.12 19.4 L "
                + "7.5 13.22 L 9.88 19.4 M 15.5 11.2 A 1.5 1.5 0 1 0 18.5 11.2 A 1.5 1.5 0 1 0 15.5 11.2 Z M 17 "
                + "13.5 L 17 17.7 M 15.2 21.6 L 17 17.7 L 18.8 21.6 M 4.5 11.55 L 7.5 8.05 L 12.6 12.65 L 17 14.3 L "
                + "19.4 17"
        },
        "figure.2.and.child.holdinghands": {
            stroke: "M 2.79 4.2 A 1.8 1.8 0 1 0 6.4 4.2 A 1.8 1.8 0 1 0 2.79 4.2 Z M 4.6 7.05 L 4.6 13.22 M 2.22 19.4 "
                + "L 4.6 13.22 L 6.97 19.4 M 17.59 4.2 A 1.8 1.8 0 1 0 21.2 4.2 A 1.8 1.8 0 1 0 17.59 4.2 Z M 19.4 "
                + "7.05 L 19.4 13.22 M 17.02 19.4 L 19.4 13.22 L 21.77 19.4 M 10.5 11.2 A 1.5 1.5 0 1 0 13.5 11.2 A "
                + "1.5 1.5 0 1 0 10.5 11.2 Z M 12 13.5 L 12 17.7 M 10.2 21.6 L 12 17.7 L 13.8 21.6 M 2 11.55 L 4.6 "
                + "8.05 L 8.6 12.45 L 12 14.3 L 15.4 12.45 L 19.4 8.05 L 22 11.55"
        },
        "person.fill": {
            fill: "M 8 7.5 A 4 4 0 1 0 16 7.5 A 4 4 0 1 0 8 7.5 Z M 4 21 C 4 16.2 7.5 13.5 12 13.5 C 16.5 13.5 20 "
                + "16.2 20 21 Z"
        },
        "phone": {
            stroke: "M 6.6 3 L 9.2 3 L 10.8 7.6 L 8.7 9.2 C 9.8 11.8 12.2 14.2 14.8 15.3 L 16.4 13.2 L 21 14.8 L 21 "
                + "17.4 C 21 19.5 19.5 21 17.4 21 C 9.6 20.5 3.5 14.4 3 6.6 C 3 4.5 4.5 3 6.6 3 Z"
        },
        "lightbulb": {
            stroke: "M 9 17 L 9 15 C 6.6 13.6 5.5 11.6 5.5 9.4 C 5.5 5.8 8.4 3 12 3 C 15.6 3 18.5 5.8 18.5 9.4 C 18.5 "
                + "11.6 17.4 13.6 15 15 L 15 17 Z M 9.5 19.5 L 14.5 19.5 M 10.5 22 L 13.5 22"
        },
        "trophy": {
            stroke: "M 7 3.5 L 17 3.5 L 17 9 C 17 12 14.8 14 12 14 C 9.2 14 7 12 7 9 Z M 7 5.5 L 3.8 5.5 C 3.8 8.6 5 "
                + "10.2 7.6 10.6 M 17 5.5 L 20.2 5.5 C 20.2 8.6 19 10.2 16.4 10.6 M 12 14 L 12 17.5 M 8 20.8 L 16 "
                + "20.8 L 15.4 17.5 L 8.6 17.5 Z"
        },
        "flag": {
            stroke: "M 5 21.5 L 5 3 M 5 4.2 C 8 2.6 10 5.2 13 4.2 C 15.5 3.4 17 3.6 19.5 4.2 L 19.5 13.2 C 17 12.6 "
                + "15.5 12.4 13 13.2 C 10 14.2 8 11.6 5 13.2"
        },
        "pencil.line": {
            stroke: "M 15.5 3.2 L 19.8 7.5 L 9 18.3 L 3.8 19.2 L 4.7 14 Z M 13.3 5.4 L 17.6 9.7 M 12.5 21.5 L 21 21.5"
        },
        "square.and.pencil": {
            stroke: "M 11.5 4 L 6 4 C 4.9 4 4 4.9 4 6 L 4 18 C 4 19.1 4.9 20 6 20 L 18 20 C 19.1 20 20 19.1 20 18 L "
                + "20 12.5 M 18.4 2.6 L 21.4 5.6 L 12.6 14.4 L 8.8 15.2 L 9.6 11.4 Z"
        },
        "rectangle.grid.2x2": {
            stroke: "M 4.7 3.2 L 9.3 3.2 Q 10.8 3.2 10.8 4.7 L 10.8 9.3 Q 10.8 10.8 9.3 10.8 L 4.7 10.8 Q 3.2 10.8 "
                + "3.2 9.3 L 3.2 4.7 Q 3.2 3.2 4.7 3.2 Z M 14.7 3.2 L 19.3 3.2 Q 20.8 3.2 20.8 4.7 L 20.8 9.3 Q "
                + "20.8 10.8 19.3 10.8 L 14.7 10.8 Q 13.2 10.8 13.2 9.3 L 13.2 4.7 Q 13.2 3.2 14.7 3.2 Z M 4.7 13.2 "
                + "L 9.3 13.2 Q 10.8 13.2 10.8 14.7 L 10.8 19.3 Q 10.8 20.8 9.3 20.8 L 4.7 20.8 Q 3.2 20.8 3.2 19.3 "
                + "L 3.2 14.7 Q 3.2 13.2 4.7 13.2 Z M 14.7 13.2 L 19.3 13.2 Q 20.8 13.2 20.8 14.7 L 20.8 19.3 Q "
                + "20.8 20.8 19.3 20.8 L 14.7 20.8 Q 13.2 20.8 13.2 19.3 L 13.2 14.7 Q 13.2 13.2 14.7 13.2 Z"
        },
        "drop": {
            stroke: "M 12 2.5 C 12 2.5 5 10.5 5 15 C 5 18.9 8.1 21.5 12 21.5 C 15.9 21.5 19 18.9 19 15 C 19 10.5 12 "
                + "2.5 12 2.5 Z"
        },
        "carrot": {
            stroke: "M 3.5 20.5 C 4.5 16.5 7.5 10.5 10.6 8.7 C 12.7 7.5 15.8 9.8 15.2 12.2 C 14.5 15 8 19.5 3.5 20.5 "
                + "Z M 8.3 13.6 L 9.9 15 M 6.4 16.8 L 7.7 17.9 M 14.3 8.6 L 19.5 3.4 M 15.5 10 L 21 8.6 M 13 7.8 L "
                + "14.2 2.6"
        },
        "calendar": {
            stroke: "M 5 5 L 19 5 Q 20.5 5 20.5 6.5 L 20.5 19.5 Q 20.5 21 19 21 L 5 21 Q 3.5 21 3.5 19.5 L 3.5 6.5 Q "
                + "3.5 5 5 5 Z M 3.5 9.5 L 20.5 9.5 M 8 3 L 8 7 M 16 3 L 16 7 M 8 13.5 L 8.05 13.5 M 12 13.5 L "
                + "12.05 13.5 M 16 13.5 L 16.05 13.5 M 8 17.3 L 8.05 17.3 M 12 17.3 L 12.05 17.3 M 16 17.3 L 16.05 "
                + "17.3"
        },
        "calendar.badge.clock": {
            stroke: "M 11 20 L 4.5 20 Q 3 20 3 18.5 L 3 6.5 Q 3 5 4.5 5 L 16.5 5 Q 18 5 18 6.5 L 18 10.5 M 3 9.5 L 18 "
                + "9.5 M 7 3 L 7 7 M 14 3 L 14 7 M 7 13.5 L 7.05 13.5 M 10.5 13.5 L 10.55 13.5 M 7 17 L 7.05 17 M "
                + "12.2 16.8 A 4.8 4.8 0 1 0 21.8 16.8 A 4.8 4.8 0 1 0 12.2 16.8 Z M 17 14.3 L 17 16.8 L 18.8 18"
        },
        "clock.badge.checkmark": {
            fill: "M 15.6 4.8 A 3.6 3.6 0 1 0 22.8 4.8 A 3.6 3.6 0 1 0 15.6 4.8 Z",
            stroke: "M 2.5 13.5 A 8 8 0 1 0 18.5 13.5 A 8 8 0 1 0 2.5 13.5 Z M 10.5 9 L 10.5 13.5 L 13.5 15.5",
            knock: "M 17.6 4.9 L 18.8 6.1 L 20.8 3.7"
        },
        "target": {
            fill: "M 10 12 A 2 2 0 1 0 14 12 A 2 2 0 1 0 10 12 Z",
            stroke: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z M 6.2 12 A 5.8 5.8 0 1 0 17.8 12 A 5.8 "
                + "5.8 0 1 0 6.2 12 Z"
        },
        "laptopcomputer.slash": {
            stroke: "M 4.5 15.5 L 4.5 6.5 Q 4.5 5.5 5.5 5.5 L 18.5 5.5 Q 19.5 5.5 19.5 6.5 L 19.5 15.5 M 2 18.5 L 22 "
                + "18.5 M 3.5 3 L 20.5 21"
        },
        "checkmark.circle": {
            stroke: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z M 7.5 12.5 L 10.5 15.5 L 16.5 8.5"
        },
        "chart.bar": {
            stroke: "M 4.3 12.5 L 6.7 12.5 Q 7.5 12.5 7.5 13.3 L 7.5 19.7 Q 7.5 20.5 6.7 20.5 L 4.3 20.5 Q 3.5 20.5 "
                + "3.5 19.7 L 3.5 13.3 Q 3.5 12.5 4.3 12.5 Z M 10.8 7.5 L 13.2 7.5 Q 14 7.5 14 8.3 L 14 19.7 Q 14 "
                + "20.5 13.2 20.5 L 10.8 20.5 Q 10 20.5 10 19.7 L 10 8.3 Q 10 7.5 10.8 7.5 Z M 17.3 3.5 L 19.7 3.5 "
                + "Q 20.5 3.5 20.5 4.3 L 20.5 19.7 Q 20.5 20.5 19.7 20.5 L 17.3 20.5 Q 16.5 20.5 16.5 19.7 L 16.5 "
                + "4.3 Q 16.5 3.5 17.3 3.5 Z"
        },
        "chart.bar.fill": {
            fill: "M 4.3 12.5 L 6.7 12.5 Q 7.5 12.5 7.5 13.3 L 7.5 19.7 Q 7.5 20.5 6.7 20.5 L 4.3 20.5 Q 3.5 20.5 "
                + "3.5 19.7 L 3.5 13.3 Q 3.5 12.5 4.3 12.5 Z M 10.8 7.5 L 13.2 7.5 Q 14 7.5 14 8.3 L 14 19.7 Q 14 "
                + "20.5 13.2 20.5 L 10.8 20.5 Q 10 20.5 10 19.7 L 10 8.3 Q 10 7.5 10.8 7.5 Z M 17.3 3.5 L 19.7 3.5 "
                + "Q 20.5 3.5 20.5 4.3 L 20.5 19.7 Q 20.5 20.5 19.7 20.5 L 17.3 20.5 Q 16.5 20.5 16.5 19.7 L 16.5 "
                + "4.3 Q 16.5 3.5 17.3 3.5 Z"
        },
        "chart.line.uptrend.xyaxis": {
            stroke: "M 3.5 3 L 3.5 20.5 L 21 20.5 M 6.5 16.5 L 10.5 11.5 L 13.5 14.2 L 19.5 7 M 15.8 7 L 19.5 7 L "
                + "19.5 10.7"
        },
        "cup.and.saucer": {
            stroke: "M 4.5 8.5 L 16 8.5 L 16 13 C 16 16.2 13.6 18 10.3 18 C 7 18 4.5 16.2 4.5 13 Z M 16 10 L 17.4 10 "
                + "C 19 10 20 11 20 12.3 C 20 13.7 19 14.6 17.4 14.6 L 15.6 14.6 M 2.8 21 L 17.8 21 M 8.3 2.5 C 7.3 "
                + "3.5 9.3 4.6 8.3 5.8 M 12.3 2.5 C 11.3 3.5 13.3 4.6 12.3 5.8"
        },
        "flame.fill": {
            fill: "M 12 22 C 7.6 22 5 19 5 15 C 5 11 8 8.6 9 4.6 C 10.5 6 11.1 7.6 11 9.6 C 12.6 8 13.6 5 13.1 2 C "
                + "17 4.6 19 9.6 19 14.6 C 19 19 16.4 22 12 22 Z"
        },
        "trash": {
            stroke: "M 3.8 6.5 L 20.2 6.5 M 9.5 6.5 L 9.5 4.5 Q 9.5 3.5 10.5 3.5 L 13.5 3.5 Q 14.5 3.5 14.5 4.5 L "
                + "14.5 6.5 M 6 6.5 L 7 19.5 Q 7.2 21 8.6 21 L 15.4 21 Q 16.8 21 17 19.5 L 18 6.5 M 10 10.5 L 10 17 "
                + "M 14 10.5 L 14 17"
        }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property bool available: entry !== null || kitSymbol.available
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    DrawnSymbol {
        id: kitSymbol
        anchors.fill: parent
        visible: root.entry === null
        name: root.entry === null ? root.name : ""
        pointSize: root.pointSize
        weight: root.weight
        color: root.color
        knockoutColor: root.knockoutColor
    }

    Shape {
        visible: root.entry !== null
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2
        layer.enabled: kitSymbol.effectsAvailable
        layer.samples: 4

        ShapePath {
            strokeColor: root.entry && root.entry.fill ? root.color : "transparent"
            strokeWidth: root.lineWidth
            fillColor: root.entry && root.entry.fill ? root.color : "transparent"
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.fill ? root.entry.fill : "M 0 0" }
        }
        ShapePath {
            strokeColor: root.entry && root.entry.stroke ? root.color : "transparent"
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.stroke ? root.entry.stroke : "M 0 0" }
        }
        ShapePath {
            strokeColor: root.entry && root.entry.knock ? root.knockoutColor : "transparent"
            strokeWidth: root.lineWidth * 1.2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.knock ? root.entry.knock : "M 0 0" }
        }
    }
}
