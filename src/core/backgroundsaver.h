// Writing data files off the interface thread. The caller serialises its records into a
// record stream (a fast step on the interface thread: the snapshot) and hands it over; a
// worker thread compresses, enciphers and atomically replaces the file. Saves of one path
// coalesce: while a snapshot waits, a newer one replaces it, so only the newest is written.
//
//     saver.save(path, glossaryStream(header, records));   // returns at once
//     ...
//     saver.flush();                                       // window closes, program quits
#pragma once

#include "core/recordstream.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace verbo {

class BackgroundSaver : public QObject {
    Q_OBJECT
public:
    explicit BackgroundSaver(QObject *parent = nullptr);
    // Flushes: every snapshot handed over is written before the saver goes.
    ~BackgroundSaver() override;

    // Queues the record stream to be written to path as a data file (empty password: the
    // data password). Returns at once; the bytes are shared, not copied.
    void save(const QString &path, const QByteArray &plain, const QByteArray &password = QByteArray())
    {
        save(path, RecordStream(plain), password);
    }
    // A stream holding a text too long to be read back is not written: the save fails.
    void save(const QString &path, const RecordStream &stream, const QByteArray &password = QByteArray());
    // The same, but the record stream is made on the worker by produce: for data whose
    // copy is cheap (implicitly shared texts) and whose serialisation is not. produce
    // owns its copy of the data and must not touch anything the interface thread changes.
    void save(const QString &path, std::function<RecordStream()> produce, const QByteArray &password = QByteArray());

    // Takes back the snapshot of path that waits and has not been started, so that what it
    // holds is let go; the caller queues a newer one. False when none waits.
    bool withdraw(const QString &path);

    // Waits until everything queued so far has been written, then reports the outcomes
    // not yet reported (on the calling thread). True when none of them failed.
    bool flush();
    // Whether a snapshot waits or is being written.
    bool busy() const;

    // Called on the thread the saver lives on (the interface thread) for each failed save,
    // with the path and the reason; the file on disk keeps its previous content.
    void setErrorHandler(std::function<void(const QString &path, const QString &error)> handler);

    // Flushes every saver of the process: run before the process ends without unwinding,
    // and before a data file that may still be written is read.
    static void flushAll();

Q_SIGNALS:
    void saved(const QString &path);
    void saveFailed(const QString &path, const QString &error);

private:
    bool deliver();
    void queue(const QString &path, RecordStream plain, std::function<RecordStream()> produce,
               const QByteArray &password);
    struct Worker;
    std::unique_ptr<Worker> m_worker;
    std::function<void(const QString &, const QString &)> m_onError;
};

} // namespace verbo
