/*
 * Checks a label model file as the program would load it. The words after "modelos" are parsed,
 * the file is read with LeitorModelo, and, if it reads without errors, it is added to a
 * ConjuntoModelos that already holds the program's models, plus the shop folder's models with
 * --loja. Type-name clashes then come out as that set's new errors. Messages go to standard error
 * with exit code 1, "ok" goes to standard output with 0, and wrong use prints the usage and
 * returns 2.
 */
#include "ComandoModelos.h"

#include "layouts/modelos/CatalogoModelos.h"
#include "layouts/modelos/ConjuntoModelos.h"
#include "layouts/modelos/LeitorModelo.h"

#include <QFileInfo>
#include <QTextStream>

const char* const ComandoModelos::kUso =
    "  rotulim-db modelos verificar [--loja] <arquivo.json>\n"
    "\n"
    "  modelos verificar  confere um modelo de etiqueta (veja rotulim-modelos(5)) antes de instalá-lo:\n"
    "                     campos, limites, colunas, caixas, códigos de barras a 203 dpi e nomes de tipo já\n"
    "                     usados pelos modelos do programa (também por uma cópia de um deles). Sai com 0 e\n"
    "                     \"ok\" se o modelo vale; com 1 e as mensagens (arquivo, linha e campo) se não\n"
    "  --loja             confere os nomes de tipo também contra os modelos da pasta da loja\n"
    "                     ($XDG_DATA_HOME/rotulim/modelos), como o programa os lê (o próprio arquivo, se\n"
    "                     estiver lá, não conta)\n";

namespace {

// The same file, however it was named.
bool mesmoArquivo(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a file that does not exist; the emptiness check keeps two
    // missing paths from counting as the same file.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

int ComandoModelos::executar(const QStringList& argumentos)
{
    QTextStream erros(stderr);
    QStringList resto = argumentos;
    // --loja is accepted anywhere among the words, and more than once, because every occurrence is
    // removed before the positional check.
    const bool loja = resto.removeAll(QStringLiteral("--loja")) > 0;
    // Exactly "verificar" and one file name must remain; a name starting with '-' is refused, so
    // an unknown option is not taken for a file.
    if (resto.size() != 2 || resto[0] != QLatin1String("verificar") ||
        resto[1].startsWith(QLatin1Char('-'))) {
        erros << "rotulim-db: use rotulim-db modelos verificar [--loja] <arquivo.json>" << Qt::endl
              << "Uso:" << Qt::endl
              << kUso;
        return 2;
    }
    const QString arquivo = resto[1];
    const LeitorModelo::Resultado r = LeitorModelo::lerArquivo(arquivo);
    // When reading fails these are LeitorModelo's messages, and the set of models is not
    // consulted.
    QStringList mensagens = r.erros;
    if (r.ok()) {
        // Its type names against the program's models, as the program will load it beside them (a copy of one
        // of them gives its names again), and when asked against the shop's models the program keeps.
        ConjuntoModelos conjunto = CatalogoModelos::baseDaLoja();
        if (loja) {
            // A second copy of the base set tells the folder's models apart: every entry past
            // index doPrograma came from carregarPasta.
            ConjuntoModelos daPasta = CatalogoModelos::baseDaLoja();
            const qsizetype doPrograma = daPasta.modelos().size();
            daPasta.carregarPasta(CatalogoModelos::pastaDaLoja());
            for (qsizetype i = doPrograma; i < daPasta.modelos().size(); ++i) {
                const ConjuntoModelos::Entrada& e = daPasta.modelos()[i];
                // The checked file itself is skipped when it is already in the shop folder, so it
                // does not clash with its own type names.
                if (!mesmoArquivo(e.arquivo, arquivo))
                    conjunto.adicionar({e.modelo, {}, {}}, e.arquivo);
            }
        }
        // Only the errors added by this file's adicionar are reported, not those already raised by
        // the shop's models.
        const qsizetype antes = conjunto.erros().size();
        if (!conjunto.adicionar(r, arquivo))
            mensagens = conjunto.erros().mid(antes);
    }
    if (!mensagens.isEmpty()) {
        for (const QString& m : mensagens)
            erros << m << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << arquivo << ": ok" << Qt::endl;
    return 0;
}
