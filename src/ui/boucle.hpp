#pragma once
// What the two window runners share: the requests of other threads and the
// bookkeeping of one frame.
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "theme/theme.hpp"
#include "ui/caracteres.hpp"
#include "ui/fenetre.hpp"

namespace tolvex::ui::detail {

class ReveilCommun : public Reveil {
public:
    // secouer wakes the window thread's wait; called under a lock, never
    // after eteindre.
    explicit ReveilCommun(std::function<void()> secouer) : secouer_(std::move(secouer)) {}

    void rafraichir() override { poser(rafraichir_); }
    void demander_fermeture() override { poser(fermer_); }
    void demander_affichage() override { poser(afficher_); }

    // The window is going away: later requests do nothing.
    void eteindre() {
        std::lock_guard verrou(mutex_);
        actif_ = false;
    }
    bool prendre_rafraichir() { return rafraichir_.exchange(false); }
    bool prendre_fermeture() { return fermer_.exchange(false); }
    bool prendre_affichage() { return afficher_.exchange(false); }

private:
    void poser(std::atomic<bool>& drapeau) {
        drapeau.store(true);
        std::lock_guard verrou(mutex_);
        if (actif_) secouer_();
    }

    std::mutex mutex_;
    bool actif_ = true;
    std::function<void()> secouer_;
    std::atomic<bool> rafraichir_{false}, fermer_{false}, afficher_{false};
};

// The frame-level half of Fenetre; each runner adds hiding, showing and its handle.
class EtatTrame : public Fenetre {
public:
    using Horloge = std::chrono::steady_clock;

    explicit EtatTrame(std::shared_ptr<ReveilCommun> reveil) : reveil_(std::move(reveil)) {}

    bool fermeture_demandee() const override { return demandee_; }
    void annuler_fermeture() override { annulee_ = true; }
    void fermer() override { fermer_ = true; }
    void rafraichir_dans(std::chrono::milliseconds delai) override {
        echeance_ = std::min(echeance_, Horloge::now() + std::max(delai, std::chrono::milliseconds(0)));
    }
    void capturer(std::function<void(const Image&)> traitement) override {
        captures_.push_back(std::move(traitement));
    }
    std::shared_ptr<Reveil> reveil() const override { return reveil_; }

    ReveilCommun& reveil_commun() { return *reveil_; }

    // Input, a resize or an exposure: a frame now, and two more, since
    // ImGui settles hover and popup states one frame late.
    void signaler_evenement() { supplementaires_ = 3; }
    void signaler_fermeture() {
        demandee_ = true;
        supplementaires_ = std::max(supplementaires_, 1);
    }

    // Polls the other threads' requests; true when a frame is due now.
    bool trame_due() {
        if (reveil_->prendre_fermeture()) signaler_fermeture();
        if (reveil_->prendre_affichage()) {
            montrer();
            supplementaires_ = std::max(supplementaires_, 1);
        }
        if (reveil_->prendre_rafraichir()) supplementaires_ = std::max(supplementaires_, 1);
        return supplementaires_ > 0 || Horloge::now() >= echeance_;
    }
    // The instant the wait may last until.
    Horloge::time_point echeance() const { return echeance_; }

    void debut_trame() {
        echeance_ = Horloge::time_point::max();
        annulee_ = false;
        if (supplementaires_ > 0) --supplementaires_;
    }
    std::vector<std::function<void(const Image&)>> prendre_captures() { return std::exchange(captures_, {}); }
    // A layout still fitting itself asks for the next frame at once, up to
    // trames_de_reglage frames in a row, so the last frame drawn is the
    // settled one; a settled layout lets the loop wait.
    static constexpr int trames_de_reglage = 8;
    void noter_mise_en_page(bool reglee) {
        if (reglee) {
            reglage_ = 0;
        } else if (reglage_ < trames_de_reglage) {
            ++reglage_;
            supplementaires_ = std::max(supplementaires_, 1);
        }
    }
    // After the frame: whether the window ends now.
    bool fin_de_trame() {
        const bool fin = fermer_ || (demandee_ && !annulee_);
        demandee_ = false;
        return fin;
    }

private:
    std::shared_ptr<ReveilCommun> reveil_;
    Horloge::time_point echeance_ = Horloge::now();
    std::vector<std::function<void(const Image&)>> captures_;
    int supplementaires_ = 1;
    int reglage_ = 0;
    bool demandee_ = false, annulee_ = false, fermer_ = false;
};

// Between frames: the characters noted since the last one reach the font
// atlas. True when it was rebuilt: the renderer's font texture is then made
// again.
inline bool actualiser_atlas(ImGuiContext* imgui) { return theme::actualiser_polices(imgui, prendre_caracteres()); }

// After a frame that noted new characters, one more draws them with their
// glyphs; while their atlas is built, a frame each 16 ms puts it in place
// once it is done.
inline void suivre_caracteres(EtatTrame& etat) {
    if (caracteres_en_attente()) etat.rafraichir_dans(std::chrono::milliseconds(0));
    else if (theme::polices_en_construction(ImGui::GetCurrentContext())) etat.rafraichir_dans(std::chrono::milliseconds(16));
}

}  // namespace tolvex::ui::detail
