/*
 * Builds a throwaway root directory for the daemon tests and captures the state of its etc/ tree.
 * A test writes its starting files with file(), runs the code against root, then compares an etc()
 * map taken before with one taken after, so an added file or a changed mode, owner or content
 * shows up as a difference. The directory goes when the struct does.
 */
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// A machine's root in the test program's folder (every folder above it the superuser's, as the
// resolver switch and the configuration reader demand), with files written as the superuser's.
struct DnsScratchRoot {
    QTemporaryDir dir{QCoreApplication::applicationDirPath() + "/dns-root-XXXXXX"};
    // Initialised from dir, so it must stay declared after it.
    QString root = dir.path();

    DnsScratchRoot() { QDir().mkpath(root + "/etc"); }

    QString path(const QString& relative) const { return root + "/" + relative; }

    // Needs the superuser for the chown. A failed ASSERT returns from this function only; the
    // calling test runs on.
    void file(const QString& relative, const QByteArray& bytes, mode_t mode = 0644, uid_t uid = 0)
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const QByteArray name = QFile::encodeName(path(relative));
        // Set explicitly because the umask limits the mode a new file gets; 0666 must really be
        // 0666.
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        ASSERT_EQ(::chown(name.constData(), uid, 0), 0);
    }

    QByteArray read(const QString& relative) const
    {
        QFile f(path(relative));
        // The marker keeps a file that cannot be opened distinct from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }

    // Every entry under etc/: its mode, owner and content.
    QMap<QString, QString> etc() const
    {
        QMap<QString, QString> tree;
        QDirIterator it(path("etc"), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            // lstat describes a symlink itself, not its target.
            struct stat st {};
            ::lstat(QFile::encodeName(entry).constData(), &st);
            // The mode is octal with the file type included: a root-owned 0644 file gives "100644
            // 0:0 " and then its content.
            QString text = QStringLiteral("%1 %2:%3 ").arg(st.st_mode, 0, 8).arg(st.st_uid).arg(st.st_gid);
            if (S_ISREG(st.st_mode))
                text += QString::fromUtf8(read(entry.mid(root.size() + 1)));
            // Keys drop the root and its slash, as in "etc/resolv.conf"; the map sorts them, so
            // directory order cannot affect a comparison.
            tree.insert(entry.mid(root.size() + 1), text);
        }
        return tree;
    }
};
