#pragma once

#include "platform/TrialCommands.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QTimer;

namespace platform {
class Platform;
} // namespace platform

// Trial commands that act on the screens' own view models, as the person in front of them would: each
// finds the live object of a class in the application's windows (the one a step view made and still
// shows), presses one of its buttons (an invokable method), sets one of its fields (a property) or waits
// for one to show a value. So a first run goes through the QML views' own wiring (the view hands the
// model's answer to the flow), and a script cannot jump a step. One more command plays the browser on the
// page the application opened for signing in, and hands the page's answer back through the application's
// own URL handling. A <class> may name an object a model holds: "SafeInternetStepModel.levelSelection".
//
//   press <class> <method> [argument …]   presses a button; prints the step on screen when it changed
//   press-row <class> <list> <field>~<text> <method> <field>
//                                         presses a row of a list (the first whose field holds the text)
//                                         as a click on it does: the method gets the row's other field
//   set <class> <property> <value …>      types into a field (the words joined by spaces); prints the
//                                         step on screen when it changed
//   show <class> <property …>             prints what the model shows ("Screen: <class>.<property> = …")
//   await <class> <property> <value> [s]  holds the script until the property shows the value (30 s);
//                                         the value "gone": until no such model is on screen
//   browser-sign-in <email> <password> sign-in|create [name]
//                                         fetches the sign-in page the application opened, posts its
//                                         form as a browser would and follows the answer's redirect
//                                         into the application
//   dns-daemon-stand-in                   the simulated DNS configuration follows the application's
//                                         requests as the root daemon does
//   safe-internet-state                   prints the DNS configuration the application installed
class TrialFirstRunCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    struct Reach {
        std::function<platform::Platform*()> platform;
        // The application's URL handling (an address the desktop hands to it); false when not taken.
        std::function<bool(const QUrl&)> handleUrl;
    };

    explicit TrialFirstRunCommands(Reach reach, QObject* parent = nullptr);
    ~TrialFirstRunCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

    // The live object of the class (its C++ class name or its QML type's name) in the application's
    // windows: the last one made that is not on a view on its way out; none when there is none.
    static QObject* findLive(const QString& className);
    // "<class>" or "<class>.<property>…": the live object, then the objects its properties hold.
    static QObject* resolve(const QString& path);
    // Presses `method` on `target` with the words converted to its parameters; the outcome as a line.
    static QString press(QObject* target, const QString& method, const QStringList& arguments, bool* ok);
    // Writes the words (joined by spaces) to `property`; the outcome as a line.
    static QString set(QObject* target, const QString& property, const QString& value, bool* ok);
    // What the property shows, as a line's text.
    static QString shown(const QObject* target, const QString& property);

private:
    void pressCommand(int line, const QStringList& arguments, std::function<void()> done);
    void setCommand(int line, const QStringList& arguments, std::function<void()> done);
    void pressRow(int line, const QStringList& arguments, std::function<void()> done);
    void awaitCommand(int line, const QStringList& arguments, std::function<void()> done);
    void browserSignIn(int line, const QStringList& arguments, std::function<void()> done);
    void safeInternetState(int line);
    // Lets the script go on once no first run is advancing, printing the step when it changed.
    void settle(const QString& stepBefore, std::function<void()> done, int turnsLeft);

    Reach m_reach;
    QNetworkAccessManager* m_browser = nullptr;
};
