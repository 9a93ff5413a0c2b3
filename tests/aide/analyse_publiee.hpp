#pragma once
// A drive of its own in the shared analysis results (an empty tree), taken
// out again at the end of the test.
#include <mutex>
#include <string>
#include <utility>

#include "analyse/analyses.hpp"

namespace tolvex::test {

class AnalysePubliee {
public:
    explicit AnalysePubliee(std::string lecteur) : lecteur_(std::move(lecteur)) {
        EtatAnalyses& e = etat_analyses();
        std::lock_guard v(e.verrou_resultats);
        e.resultats[lecteur_].arbre.nom = lecteur_ + "\\";
    }
    ~AnalysePubliee() {
        EtatAnalyses& e = etat_analyses();
        std::lock_guard v(e.verrou_resultats);
        e.resultats.erase(lecteur_);
    }
    AnalysePubliee(const AnalysePubliee&) = delete;
    AnalysePubliee& operator=(const AnalysePubliee&) = delete;

private:
    std::string lecteur_;
};

}  // namespace tolvex::test
