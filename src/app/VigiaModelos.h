#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Watches the shop's model folder while the window is open: a model another copy of the program saved,
// or a file copied in or removed by hand, reaches the type lists without a restart. Changes close
// together (a save file written, then renamed) make one signal. A folder that does not exist yet is
// waited for through the nearest folder above it.
class VigiaModelos : public QObject
{
    Q_OBJECT

public:
    explicit VigiaModelos(const QString& pasta, QObject* parent = nullptr);

signals:
    void alterados();

private:
    // Watches the folder, or while it is missing the nearest existing folder above it.
    void acompanhar();

    QString m_pasta;
    QFileSystemWatcher m_vigia;
    QTimer m_espera;
};
