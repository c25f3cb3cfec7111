#pragma once

#include <QStringList>
#include <QTemporaryDir>

// While alive, the start-up services look for the updater in a temporary folder of their own and only
// record that the application was asked to end. instalar() puts a small script there under the
// updater's name; it writes the arguments it got, one per line, to argumentos.txt beside it.
class UpdaterFalso
{
public:
    UpdaterFalso();
    ~UpdaterFalso();
    UpdaterFalso(const UpdaterFalso&) = delete;
    UpdaterFalso& operator=(const UpdaterFalso&) = delete;

    QString pasta() const { return m_pasta.path(); }
    QString caminho() const; // where the updater is looked for
    bool instalar();
    // The arguments the script was started with; empty until it has run.
    QStringList argumentos() const;
    int pedidosDeFim() const { return m_pedidosDeFim; }

private:
    QTemporaryDir m_pasta;
    int m_pedidosDeFim = 0;
};
