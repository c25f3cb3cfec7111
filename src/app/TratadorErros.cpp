/*
 * Turns a captured exception into the text the user reads, then shows it in the standard error box
 * marked as an unhandled error with a single OK button.
 */
#include "app/TratadorErros.h"

#include "app/Dialogos.h"
#include "data/ExplicacaoErroBanco.h"
#include "data/FbError.h"

QString TratadorErros::texto(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const FbError& e) {
        // A database error that carries no explanation gets the general one, if there is one, on a
        // copy: the caught error is const and stays as it was.
        if (e.explicacao().isEmpty()) {
            const QString explicacao = ExplicacaoErroBanco::geral(e);
            if (!explicacao.isEmpty()) {
                FbError explicado = e;
                explicado.definirExplicacao(explicacao);
                return explicado.textoParaUsuario();
            }
        }
        return e.textoParaUsuario();
    } catch (const std::exception& e) {
        // Other standard errors show their what() text read as UTF-8. Anything else gets a fixed
        // message.
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro inesperado.");
    }
}

void TratadorErros::mostrar(std::exception_ptr erro)
{
    MensagemDialogo mensagem;
    mensagem.titulo = QStringLiteral("Rotulim");
    mensagem.texto = texto(erro);
    mensagem.botoes = {QStringLiteral("OK")};
    mensagem.tipo = 2;
    mensagem.erroNaoTratado = true;
    Dialogos::exibir(mensagem);
}
