/*
 * Keeps one directory watched, the folder or its nearest existing ancestor, and folds each burst
 * of changes into a single alterados signal: every change restarts a 250 ms single-shot timer.
 */
#include "app/VigiaModelos.h"

#include <QDir>
#include <QFileInfo>

VigiaModelos::VigiaModelos(const QString& pasta, QObject* parent) : QObject(parent), m_pasta(pasta)
{
    m_espera.setSingleShot(true);
    m_espera.setInterval(250);
    connect(&m_espera, &QTimer::timeout, this, &VigiaModelos::alterados);
    connect(&m_vigia, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Looking again on each change moves the watch down to the folder once it has been
        // created.
        acompanhar();
        m_espera.start();
    });
    acompanhar();
}

void VigiaModelos::acompanhar()
{
    if (m_pasta.isEmpty())
        return;
    QString alvo = m_pasta;
    while (!QFileInfo(alvo).isDir()) {
        const QString acima = QFileInfo(alvo).absolutePath();
        // At the root the parent path equals the path itself, so the climb stops there with
        // nothing watched.
        if (acima == alvo)
            return;
        alvo = acima;
    }
    const QStringList vigiadas = m_vigia.directories();
    if (vigiadas == QStringList{alvo})
        return;
    if (!vigiadas.isEmpty())
        m_vigia.removePaths(vigiadas);
    m_vigia.addPath(alvo);
}
