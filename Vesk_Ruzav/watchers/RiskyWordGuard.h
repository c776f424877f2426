#pragma once

#include "platform/Accessibility.h"
#include "watchers/AppGuardLoop.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

class RiskyWordSettings;

// Covers a chat application (Discord or WhatsApp) with the shield while its focused window shows a risky
// word and the guard "risky_word_block" is in force: every 3 seconds it reads the window's text through
// the accessibility interface. It shows the shield at most once every 5 seconds and does nothing else to
// the application. Which words count comes from the risky-word settings. GUI thread only.
class RiskyWordAppRuzav {
public:
    static constexpr std::chrono::seconds checkInterval{3};
    static constexpr std::chrono::seconds shieldSpacing{5};
    // One check reads at most this many elements, and texts up to this length.
    static constexpr int scanBudget = 4000;
    static constexpr qsizetype longestText = 2000;
    // A walk that reads this many elements shows that the application's tree has been built.
    static constexpr int populatedTreeSize = 40;

    // The bundle identifiers of the watched chat applications.
    static const QSet<QString>& riskyWordApps();

    RiskyWordAppRuzav(const AppGuardServices& services, const RiskyWordSettings& settings);
    ~RiskyWordAppRuzav();
    RiskyWordAppRuzav(const RiskyWordAppRuzav&) = delete;
    RiskyWordAppRuzav& operator=(const RiskyWordAppRuzav&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static RiskyWordAppRuzav* shared();
    static void setShared(RiskyWordAppRuzav* instance);

    // Starts the guard; later calls do nothing.
    void start();
    // True while the check of a chat application runs.
    bool isArmed() const { return m_loop.isArmed(); }

private:
    void check(const platform::RunningApplication& application);

    const RiskyWordSettings& m_settings;
    // The applications whose accessibility tree has been seen built; the others are asked to build it
    // on every check.
    QSet<qint64> m_woken;
    AppGuardLoop m_loop;
};

// The first of `words` found in the "AXValue" or "AXDescription" text of `element` or of an element
// below it, depth first, down to 20 levels below depth 0 (callers pass 0). Each element read costs one
// unit of `budget`, which the walk lowers in place and stops at 0. Texts longer than `longestText`
// UTF-16 units are skipped (RiskyWords::riskyWordIn).
std::optional<QString> scanForRiskyWord(const platform::AXElement& element, int depth, const QSet<QString>& words,
                                        int& budget, qsizetype longestText);
