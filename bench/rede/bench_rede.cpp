// The relay of the network benchmark (see run.sh): listens on 127.0.0.1:<port>, forwards to the server and
// holds each direction back by the delay (25 ms: a 50 ms round trip). Each time a connection has ended it
// rewrites the totals since it started to the file, one line
// "round_trips bytes_to_server bytes_to_client connections_ended".
//
//   bench_rede <listen port> <server host:port> [delay ms = 25] [totals file]

#include "fixtures/ReleRede.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "uso: bench_rede <porta> <servidor:porta> [atraso ms = 25] [arquivo de totais]\n");
        return 2;
    }
    const std::string destino = argv[2];
    const auto doisPontos = destino.rfind(':');
    if (doisPontos == std::string::npos) {
        std::fprintf(stderr, "servidor sem porta: %s\n", destino.c_str());
        return 2;
    }
    const std::chrono::milliseconds atraso(argc > 3 ? std::atoi(argv[3]) : 25);
    const std::string arquivo = argc > 4 ? argv[4] : "";
    try {
        ReleRede rele(destino.substr(0, doisPontos), std::atoi(destino.c_str() + doisPontos + 1), atraso,
                      std::atoi(argv[1]));
        std::uint64_t gravadas = UINT64_MAX;
        for (;;) {
            const ReleRede::Totais t = rele.totais();
            if (t.encerradas != gravadas && !arquivo.empty()) {
                {
                    std::ofstream f(arquivo + ".tmp", std::ios::trunc);
                    f << t.idasEVoltas << ' ' << t.paraServidor << ' ' << t.paraCliente << ' ' << t.encerradas
                      << '\n';
                }
                std::rename((arquivo + ".tmp").c_str(), arquivo.c_str());
                gravadas = t.encerradas;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "bench_rede: %s\n", e.what());
        return 1;
    }
}
