// Helpers for tests on an X server: a connection of the test's own with a look at the
// top-level windows, xdotool for typing, and the program of this build run in a home of the
// test's own. Kept in this header because only the X server tests link xcb.
#pragma once

#include "support/testhome.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdlib>

namespace verbo::test {

// A connection to the display of $DISPLAY, closed with the object.
class XDisplay {
public:
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;

    XDisplay()
    {
        int screenNo = 0;
        c = xcb_connect(nullptr, &screenNo);
        if (!ok())
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        root = it.data->root;
    }
    ~XDisplay() { xcb_disconnect(c); }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool ok() const { return c && !xcb_connection_has_error(c); }

    // The first 1 KB of a window property; empty when the window has none.
    QByteArray property(xcb_window_t w, xcb_atom_t atom) const
    {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        if (!r)
            return {};
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
        return value;
    }

    QList<xcb_window_t> children(xcb_window_t w) const
    {
        QList<xcb_window_t> list;
        if (xcb_query_tree_reply_t *r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
            const xcb_window_t *kids = xcb_query_tree_children(r);
            for (int i = 0; i < xcb_query_tree_children_length(r); ++i)
                list.append(kids[i]);
            std::free(r);
        }
        return list;
    }

    // A window of this program: its class names Verbosaurian.
    bool ours(xcb_window_t w) const { return property(w, XCB_ATOM_WM_CLASS).toLower().contains("verbosaurian"); }

    struct Window {
        xcb_window_t id = 0;
        QString name;
        int width = 0;
        int height = 0;
    };

    // The top-level windows that are on the screen, with their titles and sizes.
    QList<Window> mappedTopLevels() const
    {
        QList<Window> list;
        for (xcb_window_t w : children(root)) {
            xcb_get_window_attributes_reply_t *a =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            if (!mapped)
                continue;
            xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            if (!g)
                continue;
            list.append({w, QString::fromUtf8(property(w, XCB_ATOM_WM_NAME)), g->width, g->height});
            std::free(g);
        }
        return list;
    }
};

// Runs xdotool with args (e.g. {"key", "ctrl+shift+l"}); true when it succeeded.
inline bool xdotool(const QStringList &args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

// The build folder: the test programs live in its tests/ folder.
inline QString buildDir()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

// The program of the same build: build/src/verbosaurian.
inline QString builtProgram() { return buildDir() + QStringLiteral("/src/verbosaurian"); }

// The program of this build on the X server, with its data and settings in home. It is
// killed when the object goes, unless it has ended by itself.
class ProgramRun {
public:
    explicit ProgramRun(const TestHome &home)
    {
        QProcessEnvironment env = home.programEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // Sets one more variable of the program's environment, before start().
    void setEnv(const QString &name, const QString &value)
    {
        QProcessEnvironment env = process.processEnvironment();
        env.insert(name, value);
        process.setProcessEnvironment(env);
    }

    // Starts the program with args; false when it could not be started.
    bool start(const QStringList &args = {})
    {
        process.start(builtProgram(), args);
        return process.waitForStarted();
    }

    QProcess process;
};

} // namespace verbo::test
