// rotulim-db: makes Rotulim databases. The program itself never creates one; an installation gets its
// database from here (an empty one, or the demonstration shop), and so do developers.

#include "ArquivoSenha.h"
#include "BancoDemo.h"
#include "ComandoModelos.h"
#include "ComandoServidor.h"
#include "ConfiguracaoServidor.h"
#include "PreparacaoServidor.h"
#include "PrimeiraConfiguracao.h"
#include "data/Configuracao.h"
#include "data/CriadorBanco.h"
#include "data/FbConnection.h"
#include "data/FbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace {

// Exit status for a failure while a command runs (a Firebird error or any other exception caught
// in main), kept apart from the usage status so scripts can tell the two kinds of failure apart.
constexpr int saidaErro = 1;
// Returned only when reading the arguments throws ErroUso; main then prints the message and this
// usage text to standard error.
constexpr int saidaUso = 2;

// On --help this text goes to standard output, followed by ComandoServidor::kUso and
// ComandoModelos::kUso. On a usage error only this text is printed, to standard error.
const char* const uso =
    "Uso:\n"
    "  rotulim-db create <banco> [--old] [--charset UTF8|WIN1252|NONE] [--server host/porta --password-file "
    "<arquivo>]\n"
    "  rotulim-db demo <banco> [--charset UTF8|WIN1252] [--server host/porta --password-file <arquivo>]\n"
    "  rotulim-db configurar [<banco>]\n"
    "  rotulim-db configurar --servidor HOST[/PORTA] --banco CAMINHO [--usuario NOME] [--senha-arquivo ARQ]\n"
    "  rotulim-db servidor preparar [--servidor HOST[/PORTA]] [--banco CAMINHO] [--usuario NOME]\n"
    "                     [--senha-sysdba ARQ] [--firebird-conf ARQ] [--saida ARQ] [--endereco "
    "HOST[/PORTA]]\n"
    "  rotulim-db servidor atualizar [--servidor HOST[/PORTA]] [--banco CAMINHO] [--usuario NOME]\n"
    "                     [--senha-sysdba ARQ]\n"
    "\n"
    "  create          cria um banco vazio (tabelas, geradores e a linha de configuração ID 1)\n"
    "  demo            cria o banco e o preenche com a loja de demonstração (etiquetas, imagens e logo)\n"
    "  configurar      escreve a primeira configuração do usuário em ~/.config/rotulim: rotulim.ini (banco\n"
    "                  local <banco>, por padrão ~/.local/share/rotulim/rotulim.fdb) e credentials.ini\n"
    "                  (modo 0600, com uma chave da aplicação aleatória); não muda arquivo que já existe.\n"
    "                  Com --servidor, aponta este computador para o banco da loja no servidor: grava\n"
    "                  PATH_BASE e CONEXAO=Servidor em rotulim.ini e USUARIO_BANCO e SENHA_BANCO em\n"
    "                  credentials.ini, mantendo as demais linhas. A senha vem de --senha-arquivo (o\n"
    "                  arquivo gravado por \"servidor preparar\" serve) ou, sem ele, da entrada padrão.\n"
    "  servidor preparar  no computador do servidor, como root: exige criptografia e autenticação Srp no\n"
    "                  firebird.conf (guarda uma cópia; reinicie o Firebird se ele mudar), cria o banco\n"
    "                  pelo servidor (um banco que já existe nunca é recriado: só atualizado), cria o\n"
    "                  usuário da loja com uma senha aleatória e só os direitos que o programa usa, e grava\n"
    "                  em --saida (modo 0600) as linhas de rotulim.ini e credentials.ini de cada computador\n"
    "  servidor atualizar  atualiza a estrutura do banco (colunas novas) e os direitos do usuário\n"
    "  --old           cria o banco como era antes das colunas ESTAMPA, SKU, PRECO e IMP_ZEBRA\n"
    "  --charset       conjunto de caracteres padrão do banco (UTF8 se omitido)\n"
    "  --server        cria o banco por um servidor Firebird (ex.: 127.0.0.1/3050); <banco> é o caminho no\n"
    "                  servidor. Sem esta opção, usa o motor embutido e <banco> é um arquivo local.\n"
    "  --password-file arquivo cuja primeira linha é a senha do SYSDBA no servidor\n"
    "  --servidor      o servidor Firebird (padrão 127.0.0.1/3050 em \"servidor\")\n"
    "  --banco         o caminho do banco no servidor (padrão /var/lib/firebird/3.0/data/rotulim.fdb)\n"
    "  --usuario       o usuário do banco da loja (padrão ROTULIM)\n"
    "  --senha-arquivo arquivo com a senha do usuário da loja\n"
    "  --senha-sysdba  arquivo com a senha do SYSDBA (padrão /etc/firebird/3.0/SYSDBA.password)\n"
    "  --firebird-conf o firebird.conf do servidor (padrão /etc/firebird/3.0/firebird.conf)\n"
    "  --saida         o arquivo só do root com as linhas de cada computador (padrão "
    "~/rotulim-servidor.txt)\n"
    "  --endereco      como os outros computadores chegam ao servidor (padrão: o de --servidor)\n";

// Marks a mistake in the arguments, as opposed to a failure while running. main catches it only
// around the parsing step, so an ErroUso thrown later would be reported as an ordinary error with
// exit status 1.
class ErroUso : public std::runtime_error
{
public:
    // The message goes through toStdString (UTF-8) and is read back with QString::fromStdString,
    // so accented text survives the round trip.
    explicit ErroUso(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// One struct serves every command, and which fields are filled depends on the command. create and
// demo use banco, antigo, charset, servidor and arquivoSenha. configurar --servidor uses servidor,
// banco, usuario and senhaArquivo. servidor preparar and atualizar use acaoServidor and
// servidorLoja.
struct Opcoes
{
    QString comando;
    QString banco;
    bool antigo = false;
    // lerOpcoes upper-cases the value of --charset, so "utf8" passes the check against the
    // accepted list.
    QString charset = QStringLiteral("UTF8");
    // For create and demo this is the --server host/port, and an empty value means the embedded
    // engine. For configurar it is the value of --servidor.
    QString servidor;
    QString arquivoSenha;
    // configurar --servidor
    QString usuario;
    QString senhaArquivo;
    // servidor preparar | atualizar
    QString acaoServidor;
    // Starts with the defaults of PreparacaoServidor::Opcoes, and lerOpcoesServidor overwrites
    // only the options that were given.
    PreparacaoServidor::Opcoes servidorLoja;
};

// The options of "configurar --servidor" and "servidor ...": each value option at most once.
Opcoes lerOpcoesServidor(const QString& comando, const QStringList& posicionais,
                         const QMap<QString, QString>& valores, const QSet<QString>& permitidas)
{
    Opcoes o;
    o.comando = comando;
    // The tokenizer accepted an option from either set, so the command's own set is checked here.
    // For example, --saida given to configurar --servidor is rejected at this point.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (!permitidas.contains(it.key()))
            throw ErroUso(QStringLiteral("a opção %1 não vale para rotulim-db %2").arg(it.key(), comando));
    // The configurar branch copies the values as they are. --servidor may be left empty if it
    // never got a value, and executar then takes the local configurar path.
    if (comando == QLatin1String("configurar")) {
        if (!posicionais.isEmpty())
            throw ErroUso(
                QStringLiteral("rotulim-db configurar --servidor não aceita o caminho de um banco local"));
        if (!valores.contains(QStringLiteral("--banco")))
            throw ErroUso(QStringLiteral(
                "rotulim-db configurar --servidor precisa de --banco (o caminho no servidor)"));
        o.servidor = valores.value(QStringLiteral("--servidor"));
        o.banco = valores.value(QStringLiteral("--banco"));
        o.usuario = valores.value(QStringLiteral("--usuario"));
        o.senhaArquivo = valores.value(QStringLiteral("--senha-arquivo"));
        return o;
    }
    // Exactly one positional word is allowed, and it must be the action. "servidor preparar extra"
    // and a bare "servidor" both fail here.
    if (posicionais.size() != 1 ||
        (posicionais[0] != QLatin1String("preparar") && posicionais[0] != QLatin1String("atualizar")))
        throw ErroUso(QStringLiteral("rotulim-db servidor precisa de preparar ou atualizar"));
    o.acaoServidor = posicionais[0];
    PreparacaoServidor::Opcoes& s = o.servidorLoja;
    // value(key, default) keeps the struct's own default when the option is absent, so only the
    // given options change anything.
    s.servidor = valores.value(QStringLiteral("--servidor"), s.servidor);
    s.banco = valores.value(QStringLiteral("--banco"), s.banco);
    s.usuario = valores.value(QStringLiteral("--usuario"), s.usuario);
    s.arquivoSenhaSysdba = valores.value(QStringLiteral("--senha-sysdba"), s.arquivoSenhaSysdba);
    s.firebirdConf = valores.value(QStringLiteral("--firebird-conf"), s.firebirdConf);
    // saida and endereco get no fallback here: they stay empty when not given.
    s.saida = valores.value(QStringLiteral("--saida"));
    s.endereco = valores.value(QStringLiteral("--endereco"));
    // atualizar refuses the options that matter only to preparar, rather than silently ignoring
    // them.
    if (o.acaoServidor == QLatin1String("atualizar"))
        for (const char* so : {"--saida", "--endereco", "--firebird-conf"})
            if (valores.contains(QLatin1String(so)))
                throw ErroUso(QStringLiteral("a opção %1 vale só para rotulim-db servidor preparar")
                                  .arg(QLatin1String(so)));
    return o;
}

void escreverErro(const QString& texto)
{
    // Each error line starts with the tool's name, as in "rotulim-db: comando desconhecido: x".
    QTextStream(stderr) << "rotulim-db: " << texto << Qt::endl;
}

// Two grammars are used. The server commands take only options with values, checked per command.
// create, demo and local configurar accept options and positionals in any order.
Opcoes lerOpcoes(const QStringList& args)
{
    // The commands for the shop's server take options of their own, each with a value.
    const bool configurarServidor = args.contains(QStringLiteral("--servidor")) && args.size() > 1 &&
                                    args[1] == QLatin1String("configurar");
    if (args.size() > 1 && (args[1] == QLatin1String("servidor") || configurarServidor)) {
        static const QSet<QString> deConfigurar = {QStringLiteral("--servidor"), QStringLiteral("--banco"),
                                                   QStringLiteral("--usuario"),
                                                   QStringLiteral("--senha-arquivo")};
        static const QSet<QString> deServidor = {
            QStringLiteral("--servidor"),     QStringLiteral("--banco"),         QStringLiteral("--usuario"),
            QStringLiteral("--senha-sysdba"), QStringLiteral("--firebird-conf"), QStringLiteral("--saida"),
            QStringLiteral("--endereco")};
        QMap<QString, QString> valores;
        QStringList posicionais;
        // Parsing starts at index 2, skipping the program name and the command word.
        for (qsizetype i = 2; i < args.size(); ++i) {
            const QString& a = args[i];
            // A word that does not start with "--" is kept as a positional. For servidor it is the
            // action; for configurar --servidor, lerOpcoesServidor rejects it.
            if (!a.startsWith(QLatin1String("--"))) {
                posicionais << a;
                continue;
            }
            if (!deConfigurar.contains(a) && !deServidor.contains(a))
                throw ErroUso(QStringLiteral("opção desconhecida: %1").arg(a));
            // The next argument is taken as the value whatever it looks like, so "--banco
            // --usuario" makes "--usuario" the path. Only a missing or empty value is refused.
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                throw ErroUso(QStringLiteral("a opção %1 precisa de um valor").arg(a));
            if (valores.contains(a))
                throw ErroUso(QStringLiteral("a opção %1 foi dada duas vezes").arg(a));
            // The pre-increment consumes the value, so it is never seen as an option or a
            // positional.
            valores.insert(a, args[++i]);
        }
        return lerOpcoesServidor(args[1], posicionais, valores,
                                 configurarServidor ? deConfigurar : deServidor);
    }
    Opcoes o;
    QStringList posicionais;
    // Records whether any "--" argument appeared, so that local configurar can refuse options even
    // though they were parsed.
    bool comOpcoes = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // The lambda advances i past the value it returns, so the value is not also collected as a
        // positional.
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
    // The first positional is the command, so options may come before it: "--charset WIN1252
    // create x.fdb" works.
    if (posicionais.isEmpty())
        throw ErroUso(QStringLiteral("falta o comando (create, demo, configurar ou servidor)"));
    o.comando = posicionais.takeFirst();
    if (o.comando == QLatin1String("configurar")) {
        if (comOpcoes)
            throw ErroUso(QStringLiteral("configurar não aceita opções, só o caminho do banco"));
        if (posicionais.size() > 1)
            throw ErroUso(QStringLiteral("argumentos demais: %1").arg(posicionais.join(' ')));
        // A given path is made absolute against the current folder before it is written into the
        // configuration.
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
    // This check runs after the value was upper-cased, so "win1252" is accepted and stored as
    // "WIN1252".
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
    // --server and --password-file must come together. Each check names the option that is
    // missing.
    if (!o.servidor.isEmpty() && o.arquivoSenha.isEmpty())
        throw ErroUso(QStringLiteral("--server precisa de --password-file (a senha do SYSDBA no servidor)"));
    if (o.servidor.isEmpty() && !o.arquivoSenha.isEmpty())
        throw ErroUso(
            QStringLiteral("--password-file só vale com --server (o motor embutido não usa senha)"));
    return o;
}

// Builds the connection used both to create and to fill the database. Every check here throws
// before anything is created.
FbConnectionSettings montarConexao(const Opcoes& o)
{
    FbConnectionSettings s;
    s.libraryFile = QStringLiteral("libfbclient.so.2");
    if (o.servidor.isEmpty()) {
        const QFileInfo info(o.banco);
        // An existing file is refused, so create and demo never write into a database that is
        // already there.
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
        // Only the password from the file is used here; any user name the file holds is ignored.
        s.password = ArquivoSenha::ler(o.arquivoSenha).senha;
        s.embedded = false;
    }
    return s;
}

// The shop user's password: from the file, or typed (not echoed) or piped on standard input.
ArquivoSenha senhaDaLoja(const Opcoes& o)
{
    // A given file takes priority, and the terminal is never touched in that case.
    if (!o.senhaArquivo.isEmpty())
        return ArquivoSenha::ler(o.senhaArquivo);
    // Only an interactive terminal gets the prompt and the echo switch. Piped input is read
    // silently.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios antes{};
    if (terminal) {
        QTextStream(stderr) << "Senha do usuário do banco: " << Qt::flush;
        ::tcgetattr(STDIN_FILENO, &antes);
        termios semEco = antes;
        // Only ECHO is cleared, so line editing and Enter still work as usual.
        semEco.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &semEco);
    }
    QTextStream entrada(stdin);
    ArquivoSenha lido;
    lido.senha = entrada.readLine();
    // Echo is restored before the empty check can throw. The newline is printed because the Enter
    // key was not echoed.
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        QTextStream(stderr) << "\n";
    }
    // An empty line or end of input both leave the password empty.
    if (lido.senha.isEmpty())
        throw std::runtime_error("nenhuma senha foi dada (use --senha-arquivo ou digite-a)");
    return lido;
}

// The order of the tests matters. acaoServidor is checked first, then configurar with a server,
// then local configurar. Anything left is create or demo.
int executar(const Opcoes& o)
{
    if (!o.acaoServidor.isEmpty()) {
        QTextStream saida(stdout);
        if (o.acaoServidor == QLatin1String("preparar"))
            PreparacaoServidor::preparar(o.servidorLoja, saida);
        else
            PreparacaoServidor::atualizar(o.servidorLoja, saida);
        return 0;
    }
    if (o.comando == QLatin1String("configurar") && !o.servidor.isEmpty()) {
        const ArquivoSenha senha = senhaDaLoja(o);
        QString usuario = o.usuario;
        // The user name comes from --usuario, or else from the password file, or else "ROTULIM".
        // It is then passed through nomeDoUsuario.
        if (usuario.isEmpty())
            usuario = senha.usuario.isEmpty() ? QStringLiteral("ROTULIM") : senha.usuario;
        QTextStream saida(stdout);
        for (const QString& linha :
             ConfiguracaoServidor::escrever(Configuracao::pasta(), o.servidor, o.banco,
                                            PreparacaoServidor::nomeDoUsuario(usuario), senha.senha))
            saida << linha << Qt::endl;
        return 0;
    }
    if (o.comando == QLatin1String("configurar")) {
        QTextStream saida(stdout);
        for (const QString& linha : PrimeiraConfiguracao::escrever(Configuracao::pasta(), o.banco))
            saida << linha << Qt::endl;
        return 0;
    }
    // montarConexao may throw (for an existing file, a missing folder or an unreadable password
    // file) before anything is created.
    const FbConnectionSettings conexao = montarConexao(o);
    const auto esquema = o.antigo ? CriadorBanco::Esquema::Antigo : CriadorBanco::Esquema::Atual;
    // Both create and demo build the empty database first; demo then fills it.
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
        // The error is rethrown so main prints it and exits with saidaErro. A database on a server
        // is left as it is.
        throw;
    }
    return 0;
}

// Qt warns when XDG_RUNTIME_DIR is unset (as for root in a plain shell); the tool never uses that folder.
void filtrarAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    // Only warnings that start with this prefix are dropped. Every other message is formatted with
    // qFormatLogMessage and written to standard error.
    if (tipo == QtWarningMsg && mensagem.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    QTextStream(stderr) << qFormatLogMessage(tipo, contexto, mensagem) << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    // The pictures are drawn with QPainter; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The handler is installed before QGuiApplication is constructed, so warnings raised during
    // its start-up are filtered too.
    qInstallMessageHandler(filtrarAvisos);
    QGuiApplication app(argc, argv);

    // Declared as optional because the options are built inside the first try block but used after
    // it.
    std::optional<Opcoes> opcoes;
    try {
        const QStringList args = app.arguments();
        // Help is shown only when it is the sole argument; "create --help" is reported as an
        // unknown option instead.
        if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
            std::fputs(uso, stdout);
            std::fputs(ComandoServidor::kUso, stdout);
            std::fputs(ComandoModelos::kUso, stdout);
            return 0;
        }
        // The modelos command gets the arguments after its name, and its return value becomes the
        // exit status.
        if (args.size() >= 2 && args[1] == QLatin1String("modelos"))
            return ComandoModelos::executar(args.mid(2));
        // restaurar, importar and copiar; preparar and atualizar are read with the other commands.
        if (args.size() >= 3 && args[1] == QLatin1String("servidor") &&
            !QStringList{QStringLiteral("preparar"), QStringLiteral("atualizar")}.contains(args[2]))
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
        escreverErro(QStringLiteral("erro do Firebird: %1").arg(e.textoParaUsuario()));
    } catch (const std::exception& e) {
        escreverErro(QStringLiteral("erro: %1").arg(QString::fromStdString(e.what())));
    }
    return saidaErro;
}
