#pragma once

#include <functional>

// Ends the process. Tests put their own function in front to see the exit code and keep running.
class Saida
{
public:
    using Encerrador = std::function<void(int)>;

    // An empty function restores the real exit.
    static void setEncerrador(Encerrador encerrador);
    // Ends the process at once with the code (std::exit), or hands the code to the test's function.
    static void encerrar(int codigo);
    // Ends the process at once without running exit handlers (_exit): for when another thread is inside
    // a library whose own exit handlers would wait for it. Tests see the code as with encerrar.
    static void encerrarJa(int codigo);
};
