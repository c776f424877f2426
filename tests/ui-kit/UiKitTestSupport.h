#pragma once

#include "platform/Defaults.h"
#include "support/AnimationClock.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/MacModalPresenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The kit's shared objects for one test, installed as the shared instances while it lives: standard
// defaults in a private folder, the language manager (the desktop's language given), the appearance and
// the card stack (a parent unlock given by `parentUnlocked`).
class KitTestEnvironment {
public:
    explicit KitTestEnvironment(const QString& systemLanguage = QStringLiteral("en"),
                                const QString& catalogueFolder = TranslationCatalogues::builtInFolder(),
                                bool glassSurfaces = false)
        : defaults(QStringLiteral("com.quorle.veskruzav.mac"), root.filePath(QStringLiteral("standard.plist")))
        , systemLanguage(systemLanguage)
        , catalogueFolder(catalogueFolder)
        , appearance(defaults, glassSurfaces)
        , presenter([this] { return parentUnlocked; })
    {
        ApplicationAppearance::setShared(&appearance);
        MacModalPresenter::setShared(&presenter);
        startLanguageManager();
    }

    ~KitTestEnvironment()
    {
        LanguageManager::setShared(nullptr);
        ApplicationAppearance::setShared(nullptr);
        MacModalPresenter::setShared(nullptr);
    }

    // A new language manager, as at the next start, reading what is stored now.
    void startLanguageManager()
    {
        LanguageManager::setShared(nullptr);
        language.reset();
        language = std::make_unique<LanguageManager>(defaults, LanguageEnum::fromIdentifier(systemLanguage).code(),
                                                     TranslationCatalogues(catalogueFolder));
        LanguageManager::setShared(language.get());
    }

    QTemporaryDir root;
    platform::Defaults defaults;
    QString systemLanguage;
    QString catalogueFolder;
    bool parentUnlocked = false;
    ApplicationAppearance appearance;
    MacModalPresenter presenter;
    std::unique_ptr<LanguageManager> language;
};

// Copies a built-in catalogue into `folder` under another name ("fr" -> "<folder>/zh.qm").
inline bool copyCatalogue(const QString& builtInName, const QString& folder, const QString& name)
{
    const QString target = QDir(folder).filePath(name + QStringLiteral(".qm"));
    QFile::remove(target);
    return QFile::copy(TranslationCatalogues::builtInFolder() + QLatin1Char('/') + builtInName + QStringLiteral(".qm"),
                       target);
}

// Writes bytes that are not a catalogue under `name`.
inline bool writeDamagedCatalogue(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name + QStringLiteral(".qm")));
    return file.open(QIODevice::WriteOnly) && file.write("not a catalogue") > 0;
}

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// A QML window built from text that imports the kit, shown offscreen. `errors` lists what kept it from
// loading.
class KitScene {
public:
    explicit KitScene(const QByteArray& window)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport VeskRuzav.UiKit\n" + window, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        root.reset(qobject_cast<QQuickWindow*>(component.create()));
        for (const QQmlError& error : component.errors())
            errors << error.toString();
        if (root)
            exposed = QTest::qWaitForWindowExposed(root.get());
    }

    // The object of that name among the window's objects and its items (items made at run time, such as
    // a card's content, are in the item tree only). Items a language change replaced are gone by then.
    template <typename T = QQuickItem>
    T* find(const char* objectName) const
    {
        if (!root)
            return nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString name = QString::fromLatin1(objectName);
        if (T* object = root->findChild<T*>(name))
            return object;
        return qobject_cast<T*>(findItem(root->contentItem(), name));
    }

    static QQuickItem* findItem(QQuickItem* item, const QString& name)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    bool activate()
    {
        root->requestActivate();
        return QTest::qWaitForWindowActive(root.get());
    }

    void click(QPointF point) { QTest::mouseClick(root.get(), Qt::LeftButton, {}, point.toPoint()); }
    void click(QQuickItem* item) { click(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))); }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> root;
    QStringList errors;
    bool exposed = false;
};

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

// The WCAG contrast ratio of two opaque colours: 1 for the same colour, 21 for black on white.
inline double contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Renders `window` to <the test program's folder>/<name>.png once `settleMs` have let it draw, and names the
// file on standard output, so that a person can look at the screen a test loaded. False when the file
// could not be written. Under a test's AnimationClock the settling time is the clock's, not a wait.
inline bool saveScreen(QQuickWindow* window, const QString& name, int settleMs = 80)
{
    AnimationClock::wait(std::chrono::milliseconds(settleMs));
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool saved = window->grabWindow().save(path);
    EXPECT_TRUE(saved) << path.toStdString();
    if (saved)
        std::cout << "Screen: " << path.toStdString() << std::endl;
    return saved;
}
