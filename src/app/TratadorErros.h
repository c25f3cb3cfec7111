#pragma once

#include <QString>
#include <exception>

// The general error handler: an error nobody caught is reported in the standard error box and the
// application goes on.
class TratadorErros
{
public:
    // The text the user sees for the error.
    static QString texto(std::exception_ptr erro);
    // Shows the error box (through Dialogos) and returns when the user has closed it.
    static void mostrar(std::exception_ptr erro);
};
