#include "UpdaterFalso.h"

#include "app/ServicosInicio.h"
#include "services/Atualizacao.h"

#include <QFile>

UpdaterFalso::UpdaterFalso()
{
    ServicosInicio::setPastaUpdater(m_pasta.path());
    ServicosInicio::setEncerrador([this] { ++m_pedidosDeFim; });
}

UpdaterFalso::~UpdaterFalso()
{
    ServicosInicio::setPastaUpdater(QString());
    ServicosInicio::setEncerrador({});
}

QString UpdaterFalso::caminho() const
{
    return m_pasta.filePath(Atualizacao::kNomeUpdater);
}

bool UpdaterFalso::instalar()
{
    QFile script(caminho());
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // Written to a side file and renamed, so a reader never sees half of it.
    script.write(
        "#!/bin/sh\n"
        "d=$(dirname \"$0\")\n"
        "printf '%s\\n' \"$@\" > \"$d/argumentos.tmp\" && mv \"$d/argumentos.tmp\" \"$d/argumentos.txt\"\n");
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList UpdaterFalso::argumentos() const
{
    QFile f(m_pasta.filePath(QStringLiteral("argumentos.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
