#pragma once

#include <QStringList>
#include <QTemporaryDir>

// While alive, the start-up services look for the updater in a folder of their own and only record that
// the application was asked to end. instalar() puts a small script there under the updater's name; it
// writes the arguments it got, one per line, to argumentos.txt outside that folder.
class UpdaterFalso
{
public:
    UpdaterFalso();
    ~UpdaterFalso();
    UpdaterFalso(const UpdaterFalso&) = delete;
    UpdaterFalso& operator=(const UpdaterFalso&) = delete;

    QString pasta() const { return m_programa; } // where the updater is looked for
    QString caminho() const;
    bool instalar();
    // The updater's folder becomes one this process cannot write to (read-only, and immutable as well
    // when running as root, whom permissions do not stop), as a program folder the user may not change.
    bool protegerPasta();
    // A "pkexec" running the given shell text, first on PATH until this object ends.
    bool instalarPkexec(const QByteArray& corpo);
    // The arguments the script was started with; empty until it has run.
    QStringList argumentos() const;
    int pedidosDeFim() const { return m_pedidosDeFim; }

private:
    QTemporaryDir m_pasta;
    QString m_programa;
    bool m_imutavel = false;
    bool m_trocouPath = false;
    QByteArray m_pathAnterior;
    int m_pedidosDeFim = 0;
};
