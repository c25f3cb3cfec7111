// rotulim-db: makes Rotulim databases. The program itself never creates one; an installation gets its
// database from here (an empty one, or the demonstration shop), and so do developers.

#include "BancoDemo.h"
#include "ComandoServidor.h"
#include "PrimeiraConfiguracao.h"
#include "data/Configuracao.h"
#include "data/CriadorBanco.h"
#include "data/FbConnection.h"
#include "data/FbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {

constexpr int saidaErro = 1;
constexpr int saidaUso = 2;

const char* const uso =
    "Uso:\n"
    "  rotulim-db create <banco> [--old] [--charset UTF8|WIN1252|NONE] [--server host/porta --password-file "
    "<arquivo>]\n"
    "  rotulim-db demo <banco> [--charset UTF8|WIN1252] [--server host/porta --password-file <arquivo>]\n"
    "  rotulim-db configurar [<banco>]\n"
    "\n"
    "  create          cria um banco vazio (tabelas, geradores e a linha de configuração ID 1)\n"
    "  demo            cria o banco e o preenche com a loja de demonstração (etiquetas, imagens e logo)\n"
    "  configurar      escreve a primeira configuração do usuário em ~/.config/rotulim: rotulim.ini (banco\n"
    "                  local <banco>, por padrão ~/.local/share/rotulim/rotulim.fdb) e credentials.ini\n"
    "                  (modo 0600, com uma chave da aplicação aleatória); não muda arquivo que já existe\n"
    "  --old           cria o banco como era antes das colunas ESTAMPA, SKU, PRECO e IMP_ZEBRA\n"
    "  --charset       conjunto de caracteres padrão do banco (UTF8 se omitido)\n"
    "  --server        cria o banco por um servidor Firebird (ex.: 127.0.0.1/3050); <banco> é o caminho no\n"
    "                  servidor. Sem esta opção, usa o motor embutido e <banco> é um arquivo local.\n"
    "  --password-file arquivo cuja primeira linha é a senha do SYSDBA no servidor\n";

class ErroUso : public std::runtime_error
{
public:
    explicit ErroUso(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

struct Opcoes
{
    QString comando;
    QString banco;
    bool antigo = false;
    QString charset = QStringLiteral("UTF8");
    QString servidor;
    QString arquivoSenha;
};

void escreverErro(const QString& texto)
{
    QTextStream(stderr) << "rotulim-db: " << texto << Qt::endl;
}

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    QStringList posicionais;
    bool comOpcoes = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto valor = [&]() {
            if (i + 1 >= args.size())
                throw ErroUso(QStringLiteral("a opção %1 precisa de um valor").arg(a));
            return args[++i];
        };
        if (a == QLatin1String("--old"))
            o.antigo = true;
        else if (a == QLatin1String("--charset"))
            o.charset = valor().toUpper();
        else if (a == QLatin1String("--server"))
            o.servidor = valor();
        else if (a == QLatin1String("--password-file"))
            o.arquivoSenha = valor();
        else if (a.startsWith(QLatin1String("--")))
            throw ErroUso(QStringLiteral("opção desconhecida: %1").arg(a));
        else
            posicionais.append(a);
        comOpcoes = comOpcoes || a.startsWith(QLatin1String("--"));
    }
    if (posicionais.isEmpty())
        throw ErroUso(QStringLiteral("falta o comando (create, demo ou configurar)"));
    o.comando = posicionais.takeFirst();
    if (o.comando == QLatin1String("configurar")) {
        if (comOpcoes)
            throw ErroUso(QStringLiteral("configurar não aceita opções, só o caminho do banco"));
        if (posicionais.size() > 1)
            throw ErroUso(QStringLiteral("argumentos demais: %1").arg(posicionais.join(' ')));
        o.banco = posicionais.isEmpty() ? PrimeiraConfiguracao::bancoPadrao()
                                        : QFileInfo(posicionais.first()).absoluteFilePath();
        return o;
    }
    if (o.comando != QLatin1String("create") && o.comando != QLatin1String("demo"))
        throw ErroUso(QStringLiteral("comando desconhecido: %1").arg(o.comando));
    if (posicionais.size() != 1)
        throw ErroUso(posicionais.isEmpty()
                          ? QStringLiteral("falta o caminho do banco")
                          : QStringLiteral("argumentos demais: %1").arg(posicionais.join(' ')));
    o.banco = posicionais.first();
    static const QStringList charsets = {QStringLiteral("UTF8"), QStringLiteral("WIN1252"),
                                         QStringLiteral("NONE")};
    if (!charsets.contains(o.charset))
        throw ErroUso(QStringLiteral("conjunto de caracteres não aceito: %1 (use UTF8, WIN1252 ou NONE)")
                          .arg(o.charset));
    if (o.antigo && o.comando == QLatin1String("demo"))
        throw ErroUso(
            QStringLiteral("--old vale só para create: os dados de demonstração usam ESTAMPA, SKU e PRECO"));
    // In a NONE database the program reads text as Windows-1252, while the demo's literals would be
    // stored as the UTF-8 bytes of the script: accented names would come out garbled.
    if (o.comando == QLatin1String("demo") && o.charset == QLatin1String("NONE"))
        throw ErroUso(QStringLiteral(
            "demo aceita só UTF8 ou WIN1252: num banco NONE os acentos da demonstração sairiam trocados"));
    if (!o.servidor.isEmpty() && o.arquivoSenha.isEmpty())
        throw ErroUso(QStringLiteral("--server precisa de --password-file (a senha do SYSDBA no servidor)"));
    if (o.servidor.isEmpty() && !o.arquivoSenha.isEmpty())
        throw ErroUso(
            QStringLiteral("--password-file só vale com --server (o motor embutido não usa senha)"));
    return o;
}

// The first line of the file; the password itself never appears in a message.
QString lerSenha(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("não foi possível ler o arquivo de senha %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    const QString senha =
        QString::fromUtf8(arquivo.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    if (senha.isEmpty())
        throw std::runtime_error(
            QStringLiteral("o arquivo de senha %1 está vazio").arg(caminho).toStdString());
    return senha;
}

FbConnectionSettings montarConexao(const Opcoes& o)
{
    FbConnectionSettings s;
    s.libraryFile = QStringLiteral("libfbclient.so.2");
    if (o.servidor.isEmpty()) {
        const QFileInfo info(o.banco);
        if (info.exists())
            throw std::runtime_error(
                QStringLiteral("o arquivo %1 já existe; apague-o antes ou escolha outro nome")
                    .arg(info.absoluteFilePath())
                    .toStdString());
        if (!info.absoluteDir().exists())
            throw std::runtime_error(QStringLiteral("a pasta %1 não existe")
                                         .arg(QDir::toNativeSeparators(info.absolutePath()))
                                         .toStdString());
        s.database = info.absoluteFilePath();
        s.embedded = true;
    } else {
        s.database = o.servidor + QLatin1Char(':') + o.banco;
        s.password = lerSenha(o.arquivoSenha);
        s.embedded = false;
    }
    return s;
}

int executar(const Opcoes& o)
{
    if (o.comando == QLatin1String("configurar")) {
        QTextStream saida(stdout);
        for (const QString& linha : PrimeiraConfiguracao::escrever(Configuracao::pasta(), o.banco))
            saida << linha << Qt::endl;
        return 0;
    }
    const FbConnectionSettings conexao = montarConexao(o);
    const auto esquema = o.antigo ? CriadorBanco::Esquema::Antigo : CriadorBanco::Esquema::Atual;
    CriadorBanco::criar(conexao, esquema, o.charset);

    QTextStream saida(stdout);
    if (o.comando == QLatin1String("create")) {
        saida << "Banco criado: " << conexao.database << " (" << o.charset
              << (o.antigo ? ", esquema antigo" : "") << ")" << Qt::endl;
        return 0;
    }

    try {
        FbConnection banco;
        banco.open(conexao);
        const BancoDemo::Resumo resumo = BancoDemo::preencher(banco);
        banco.close();
        saida << "Banco de demonstração criado: " << conexao.database << " (" << resumo.etiquetas
              << " etiquetas, " << resumo.imagens << " imagens de produto e o logo)" << Qt::endl;
    } catch (...) {
        // A half-filled demonstration database would only mislead; a local one is removed.
        if (conexao.embedded)
            QFile::remove(conexao.database);
        throw;
    }
    return 0;
}

// Qt warns when XDG_RUNTIME_DIR is unset (as for root in a plain shell); the tool never uses that folder.
void filtrarAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo == QtWarningMsg && mensagem.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    QTextStream(stderr) << qFormatLogMessage(tipo, contexto, mensagem) << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    // The pictures are drawn with QPainter; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(filtrarAvisos);
    QGuiApplication app(argc, argv);

    std::optional<Opcoes> opcoes;
    try {
        const QStringList args = app.arguments();
        if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
            std::fputs(uso, stdout);
            std::fputs(ComandoServidor::kUso, stdout);
            return 0;
        }
        if (args.size() >= 2 && args[1] == QLatin1String("servidor"))
            return ComandoServidor::executar(args.mid(2));
        opcoes = lerOpcoes(args);
    } catch (const ErroUso& e) {
        escreverErro(QString::fromStdString(e.what()));
        std::fputs(uso, stderr);
        return saidaUso;
    }

    try {
        return executar(*opcoes);
    } catch (const FbError& e) {
        escreverErro(QStringLiteral("erro do Firebird: %1").arg(e.message()));
    } catch (const std::exception& e) {
        escreverErro(QStringLiteral("erro: %1").arg(QString::fromStdString(e.what())));
    }
    return saidaErro;
}
