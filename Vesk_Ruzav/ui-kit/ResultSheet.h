#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The short bottom sheet that reports how an operation ended: a large symbol, a title, one explanatory
// line and one button.

enum class ResultSheetStyle { success, failure };

// What one sheet shows. Every model is a new presentation (a fresh `id`), even with the same texts.
// Texts are text keys, shown in the selected language.
struct ResultSheetModel {
    QUuid id = QUuid::createUuid();
    ResultSheetStyle style = ResultSheetStyle::success;
    QString title;
    QString subtitle;
    // A symbol name replacing the style's own.
    std::optional<QString> symbol;
    QString buttonTitle = QStringLiteral("Okay");

    // `symbol`, else "xmark.circle.fill" for a failure and "checkmark.circle.fill" for a success.
    QString shownSymbol() const;
};

// A screen's optional result model, and the sheet's way back to it. While it holds a model the screen
// shows the sheet (ResultSheetHost). The button clears the model and then runs the follow-up given with
// it, so the follow-up may present the next sheet; any other dismissal clears it and runs nothing.
// GUI thread only.
class ResultSheetPresentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isShown READ isShown NOTIFY modelChanged)
    Q_PROPERTY(QString modelId READ modelId NOTIFY modelChanged)
    Q_PROPERTY(bool isFailure READ isFailure NOTIFY modelChanged)
    Q_PROPERTY(QString title READ title NOTIFY modelChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY modelChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY modelChanged)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY modelChanged)

public:
    // The sheet's one height, in points.
    static constexpr int sheetHeight = 250;

    explicit ResultSheetPresentation(QObject* parent = nullptr);

    const std::optional<ResultSheetModel>& model() const { return m_model; }
    // Shows `model` (replacing a shown one); `followUp` runs after the button cleared it.
    void present(const ResultSheetModel& model, std::function<void()> followUp = {});

    bool isShown() const { return m_model.has_value(); }
    QString modelId() const;
    bool isFailure() const { return m_model && m_model->style == ResultSheetStyle::failure; }
    QString title() const { return m_model ? m_model->title : QString(); }
    QString subtitle() const { return m_model ? m_model->subtitle : QString(); }
    QString symbol() const { return m_model ? m_model->shownSymbol() : QString(); }
    QString buttonTitle() const { return m_model ? m_model->buttonTitle : QString(); }

    // The button: clears the model, then runs its follow-up.
    Q_INVOKABLE void okay();
    // Any other dismissal: clears the model only.
    Q_INVOKABLE void dismiss();

signals:
    void modelChanged();

private:
    std::optional<ResultSheetModel> m_model;
    std::function<void()> m_followUp;
};
