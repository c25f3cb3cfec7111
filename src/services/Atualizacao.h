#pragma once

#include "services/ParametrosServico.h"

#include <QString>
#include <QStringList>

struct TUpdateInfo
{
    bool TemAtualizacao = false;
    qint32 UpdateId = 0;
    QString ZipUrl;
    QString Mensagem;
};

struct ResultadoAtualizacao
{
    bool ok = false;
    TUpdateInfo info;
    QString erro;
};

struct ResultadoUpdater
{
    bool ok = false;
    QString erro;
};

namespace Atualizacao {
// The updater beside the program, an executable of the system it runs on.
#ifdef Q_OS_WIN
inline const QString kNomeUpdater = QStringLiteral("CorvaneUpdater.exe");
#else
inline const QString kNomeUpdater = QStringLiteral("CorvaneUpdater");
#endif
inline const QString kNomePrograma = QStringLiteral("rotulim.exe");

// Asks "/atualizacao.php" whether a newer version exists; true when the service gave a readable answer.
ResultadoAtualizacao VerificarAtualizacao(const ParametrosServico& parametros);
// Parses the update service's reply ("JSON inválido: " + the reason when it cannot).
ResultadoAtualizacao lerResposta(const QString& texto);

// The updater's seven arguments, each its own element: --api=, --key=, --tipo=, --codigo=, --update_id=,
// --url=, --exe=.
QStringList argumentosUpdater(const ParametrosServico& parametros, const QString& programa, const QString& zipUrl,
                              qint32 updateId);

// Starts the updater beside the program, without a shell, with the rights to replace the program's
// files: directly when its folder is writable, otherwise through pkexec, and then true only once the
// administrator's authentication was accepted. A value holding a double quote or a control character is
// refused (its argument would not reach the updater as sent).
ResultadoUpdater IniciarUpdater(const QString& updater, const ParametrosServico& parametros, const QString& programa,
                                const QString& zipUrl, qint32 updateId);
} // namespace Atualizacao
