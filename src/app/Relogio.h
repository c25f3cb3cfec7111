#pragma once

#include <QDateTime>
#include <functional>

// The clock and the plain waits of the window. Tests fix the time and shorten the waits.
class Relogio
{
public:
    using Agora = std::function<QDateTime()>;
    using Espera = std::function<void(int milissegundos)>;

    // Empty functions restore the system clock and the real wait.
    static void setAgora(Agora agora);
    static void setEspera(Espera espera);

    static QDateTime agora();
    // Blocks the calling thread; no event is handled meanwhile.
    static void esperar(int milissegundos);
};
