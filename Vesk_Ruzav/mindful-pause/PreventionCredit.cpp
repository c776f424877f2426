/*
 * Answers how many minutes one let-go of a guard key is worth. creditMinutes() looks the key up in
 * a fixed table and falls back to defaultCreditMinutes when there is no row. The table holds no
 * mutable state, so the same key gives the same credit throughout a run.
 */
#include "mindful-pause/PreventionCredit.h"

const QHash<QString, int>& preventionCreditMinutes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers during the run.
    static const QHash<QString, int> table{
        {QStringLiteral("com.netflix.Netflix"), 5},
        {QStringLiteral("tv.twitch.desktop"), 5},
        {QStringLiteral("com.disneyplus.mac"), 5},
        {QStringLiteral("com.apple.TV"), 5},
        {QStringLiteral("com.valvesoftware.steam"), 5},
        {QStringLiteral("com.apple.Safari"), 4},
        {QStringLiteral("com.google.Chrome"), 4},
        {QStringLiteral("org.mozilla.firefox"), 4},
        {QStringLiteral("com.brave.Browser"), 4},
        {QStringLiteral("com.microsoft.edgemac"), 4},
        {QStringLiteral("com.operasoftware.Opera"), 4},
        {QStringLiteral("com.duckduckgo.macos.browser"), 4},
        {QStringLiteral("company.thebrowser.Browser"), 4},
        {QStringLiteral("com.vivaldi.Vivaldi"), 4},
        {QStringLiteral("com.apple.AppStore"), 4},
        {QStringLiteral("net.whatsapp.WhatsApp"), 3},
        {QStringLiteral("com.facebook.archon"), 3},
        {QStringLiteral("ru.keepcoder.Telegram"), 3},
        {QStringLiteral("org.whispersystems.signal-desktop"), 3},
        {QStringLiteral("com.hnc.Discord"), 3},
        {QStringLiteral("com.spotify.client"), 3},
        {QStringLiteral("com.apple.Music"), 3},
        {QStringLiteral("com.apple.podcasts"), 3},
        {QStringLiteral("com.openai.chat"), 3},
        {QStringLiteral("com.tinyspeck.slackmacgap"), 2},
        {QStringLiteral("com.microsoft.teams2"), 2},
        {QStringLiteral("us.zoom.xos"), 2},
        {QStringLiteral("com.apple.mail"), 2},
        {QStringLiteral("com.microsoft.Outlook"), 2},
        {QStringLiteral("notion.id"), 2},
        {QStringLiteral("com.github.GitHubClient"), 2},
    };
    return table;
}

int creditMinutes(const QString& guardKey)
{
    // The whole key has to match, including case: "com.apple.TV" gives 5, while "com.apple.tv" has
    // no row and gives 3. A row that says 3 gives the same result as having no row.
    return preventionCreditMinutes().value(guardKey, defaultCreditMinutes);
}
