#pragma once

#include <QString>
#include <functional>

struct ParametrosServico;

// The online services of the main window's first show: the update check (and the updater, which ends
// the program), then the vendor's messages. Without a service address nothing is asked.
class ServicosInicio
{
public:
    // Asks the application to end once control is back in its event loop.
    using Encerrador = std::function<void()>;

    // Tests observe the end instead; an empty function restores the real one.
    static void setEncerrador(Encerrador encerrador);
    // The folder the updater is looked for in; empty (the default) is the program's own folder.
    static void setPastaUpdater(const QString& pasta);

    static void executar(const ParametrosServico& parametros);

private:
    // False when the update check failed or the updater started: the messages wait for the next start.
    static bool verificarAtualizacao(const ParametrosServico& parametros);
    static void mostrarMensagens(const ParametrosServico& parametros);
};
