/*
 * Builds the set of models the program offers. carregarPasta reads each model file of a folder in
 * name order and passes it to adicionar. adicionar keeps a model only when it read without errors
 * and none of its type names is reserved or already given by a model kept before it. Messages of
 * left-out files collect in m_erros in reading order, and porClasse looks up the kept models by
 * layout class.
 */
#include "layouts/modelos/ConjuntoModelos.h"

#include <QDir>
#include <QFileInfo>

void ConjuntoModelos::carregarPasta(const QString& pasta, LeitorModelo::Conferencia conferencia)
{
    const QDir dir(pasta);
    // With the pipes, devices and broken links named so: each is left out with its message, never read.
    for (const QString& nome :
         dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::System, QDir::Name)) {
        // Files ending in .schema.json match the *.json filter but are not models, so they are
        // skipped without a message.
        if (nome.endsWith(QLatin1String(".schema.json")))
            continue;
        const QString caminho = dir.filePath(nome);
        adicionar(LeitorModelo::lerArquivo(caminho, conferencia), caminho);
    }
}

bool ConjuntoModelos::adicionar(const LeitorModelo::Resultado& r, const QString& arquivo)
{
    if (!r.ok()) {
        m_erros += r.erros;
        return false;
    }
    QStringList erros;
    // Names the file that already has the type: a resource path such as ":/x.json" becomes
    // "x.json, do programa", and any other path is shown with the platform's separators.
    const auto nomeDe = [](const QString& outro) {
        return outro.startsWith(QLatin1String(":/"))
                   ? QStringLiteral("%1, do programa").arg(QFileInfo(outro).fileName())
                   : QDir::toNativeSeparators(outro);
    };
    // Every clash of every type is collected before deciding: one message when the name is
    // reserved, plus one for each earlier kept model that gives it.
    for (int i = 0; i < r.modelo->tipos.size(); ++i) {
        const QString nome = r.modelo->tipos[i].nome.trimmed();
        if (m_reservados.contains(nome))
            erros << LeitorModelo::mensagem(
                arquivo, r.linhaDoTipo(i), QStringLiteral("tipos[%1].nome").arg(i),
                QStringLiteral("o tipo \"%1\" já é um tipo do programa.").arg(nome));
        for (const Entrada& e : m_modelos)
            for (const TipoModelo& t : e.modelo.tipos)
                if (t.nome.trimmed() == nome)
                    erros << LeitorModelo::mensagem(arquivo, r.linhaDoTipo(i),
                                                    QStringLiteral("tipos[%1].nome").arg(i),
                                                    QStringLiteral("o tipo \"%1\" já é de outro modelo (%2).")
                                                        .arg(nome, nomeDe(e.arquivo)));
    }
    if (!erros.isEmpty()) {
        // The clashes go through limitar, so a file with many repeated names adds at most
        // LimitesModelo::kMensagens messages and a count line.
        m_erros += LeitorModelo::limitar(erros, arquivo);
        return false;
    }
    m_modelos.append({*r.modelo, arquivo});
    return true;
}

// Returns the first kept model, in the order added, whose class matches exactly. The pointer
// points into m_modelos, so a later append may invalidate it.
const ModeloLayout* ConjuntoModelos::porClasse(const QString& classe) const
{
    for (const Entrada& e : m_modelos)
        if (e.modelo.definicao.classe == classe)
            return &e.modelo;
    return nullptr;
}
