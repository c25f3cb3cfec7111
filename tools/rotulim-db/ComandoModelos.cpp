#include "ComandoModelos.h"

#include "layouts/modelos/CatalogoModelos.h"
#include "layouts/modelos/ConjuntoModelos.h"
#include "layouts/modelos/LeitorModelo.h"
#include "layouts/modelos/ModelosEmbutidos.h"

#include <QTextStream>

const char* const ComandoModelos::kUso =
    "  rotulim-db modelos verificar <arquivo.json>\n"
    "\n"
    "  modelos verificar  confere um modelo de etiqueta (veja rotulim-modelos(5)) antes de instalá-lo:\n"
    "                     campos, colunas, caixas, códigos de barras a 203 dpi e nomes de tipo já usados\n"
    "                     pelos modelos do programa. Sai com 0 e \"ok\" se o modelo vale; com 1 e as\n"
    "                     mensagens (arquivo, linha e campo) se não\n";

int ComandoModelos::executar(const QStringList& argumentos)
{
    QTextStream erros(stderr);
    if (argumentos.size() != 2 || argumentos[0] != QLatin1String("verificar") ||
        argumentos[1].startsWith(QLatin1Char('-'))) {
        erros << "rotulim-db: use rotulim-db modelos verificar <arquivo.json>" << Qt::endl
              << "Uso:" << Qt::endl
              << kUso;
        return 2;
    }
    const QString arquivo = argumentos[1];
    const LeitorModelo::Resultado r = LeitorModelo::lerArquivo(arquivo);
    QStringList mensagens = r.erros;
    if (r.ok()) {
        // Its type names against the program's own, as the program will load it beside them; the installed
        // copy of a built-in model is that model itself.
        const ModeloLayout* embutido = ModelosEmbutidos::conjunto().porClasse(r.modelo->definicao.classe);
        if (!embutido || !(*embutido == *r.modelo)) {
            ConjuntoModelos conjunto = CatalogoModelos::baseDaLoja();
            if (!conjunto.adicionar(r, arquivo))
                mensagens = conjunto.erros();
        }
    }
    if (!mensagens.isEmpty()) {
        for (const QString& m : mensagens)
            erros << m << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << arquivo << ": ok" << Qt::endl;
    return 0;
}
