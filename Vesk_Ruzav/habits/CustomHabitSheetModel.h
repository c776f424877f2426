#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

struct HabitEnvironment;

// The custom habit sheet's model: the typed name and the creation of the user's own habit. Creating
// stores one CustomHabit (a new "custom_<UUID>" id, the name without spaces and tabs at its ends, a
// colour of the custom colour table drawn at random); tracking it is a separate tap on the add screen.
// A refused write leaves `errorMessage` set, sends no event, and the sheet stays open. GUI thread only.
class CustomHabitSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString habitName READ habitName WRITE setHabitName NOTIFY habitNameChanged)
    // The trimmed name is not empty.
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY habitNameChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    explicit CustomHabitSheetModel(QObject* parent = nullptr); // the installed environment
    explicit CustomHabitSheetModel(HabitEnvironment* environment, QObject* parent = nullptr);

    QString habitName() const { return m_habitName; }
    void setHabitName(const QString& name);
    bool canCreate() const { return !trimmedName(m_habitName).isEmpty(); }
    QString errorMessage() const { return m_errorMessage; }

    // Stores the habit. True when it was stored (the sheet then closes); false for an empty name or a
    // refused write.
    Q_INVOKABLE bool create();

    // The name without the spaces and tabs (whitespace other than line breaks) at both ends.
    static QString trimmedName(const QString& name);

    // Picks an index below the given count; by default uniformly from the system's random source.
    void setRandomIndex(std::function<int(int)> randomIndex) { m_randomIndex = std::move(randomIndex); }

signals:
    void habitNameChanged();
    void errorMessageChanged();
    // A habit was stored under this id.
    void created(const QString& habitId);

private:
    void setErrorMessage(const QString& message);

    HabitEnvironment* m_environment = nullptr;
    QString m_habitName;
    QString m_errorMessage;
    std::function<int(int)> m_randomIndex;
};
