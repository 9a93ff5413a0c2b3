// The built-in catalogue, compiled into the program. The text below is kept
// with LF line ends for reading; the program holds it with CR LF, as shipped.
#include <array>
#include <cstddef>
#include <string_view>

#include "donnees/catalogue.hpp"

namespace tolvex {
namespace {

// In this raw literal quotes and parentheses need no escape. The doubled backslashes belong to
// JSON: C:\\Windows here is C:\Windows once parsed. A syntax error is not seen by the build; it
// makes charger_catalogue_detaille abort at run time. A chemin is also the key that masks and
// personal entries are matched by, as written: reword one and a user's mask on the old path no
// longer hides the entry. Limits in an action are repeated in its notes, such as jours 2 and
// "older than 2 days", so change them together, in both languages.
constexpr std::string_view source = R"json(
{
  "coupables": [
    {
      "nom": "Rapports de plantage du noyau",
      "nom_en": "Kernel crash reports",
      "type": "dossier",
      "chemin": "C:\\Windows\\LiveKernelReports",
      "seuilGo": 2,
      "action": { "type": "supprimer", "motif": "*.dmp", "taille_min_mo": 100 },
      "note": "Windows y écrit un rapport à chaque blocage du pilote graphique ou réveil raté ; un seul peut dépasser 15 Go. Les petits rapports (quelques Ko) sont gardés pour le diagnostic.",
      "note_en": "Windows writes a report here on every graphics driver hang or failed wake-up; a single one can exceed 15 GB. Small reports (a few KB) are kept for diagnosis."
    },
    {
      "nom": "Vidage mémoire complet",
      "nom_en": "Full memory dump",
      "type": "fichier",
      "chemin": "C:\\Windows\\MEMORY.DMP",
      "seuilGo": 0.5,
      "action": { "type": "supprimer" },
      "note": "Recréé à chaque écran bleu. Inutile une fois le plantage analysé.",
      "note_en": "Recreated on every blue screen. Useless once the crash has been analysed."
    },
    {
      "nom": "Mini-vidages des écrans bleus",
      "nom_en": "Blue screen minidumps",
      "type": "dossier",
      "chemin": "C:\\Windows\\Minidump",
      "seuilGo": 0.5,
      "action": { "type": "supprimer", "motif": "*.dmp" },
      "note": "",
      "note_en": ""
    },
    {
      "nom": "Vidages oubliés dans le Temp de LocalService",
      "nom_en": "Forgotten dumps in LocalService Temp",
      "type": "dossier",
      "chemin": "C:\\Windows\\ServiceProfiles\\LocalService\\AppData\\Local\\Temp",
      "seuilGo": 2,
      "action": { "type": "supprimer", "motif": "*.dmp" },
      "note": "Dossier protégé, ignoré par la plupart des nettoyeurs ; plus de 12 Go de .dmp s'y sont déjà accumulés.",
      "note_en": "Protected folder that most cleaners skip; over 12 GB of .dmp files have piled up here."
    },
    {
      "nom": "Vidages des applications",
      "nom_en": "Application crash dumps",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\CrashDumps",
      "seuilGo": 1,
      "action": { "type": "supprimer", "motif": "*.dmp" },
      "note": "",
      "note_en": ""
    },
    {
      "nom": "Rapports d'erreurs Windows",
      "nom_en": "Windows Error Reporting",
      "type": "dossier",
      "chemin": "C:\\ProgramData\\Microsoft\\Windows\\WER",
      "seuilGo": 1,
      "action": { "type": "supprimer" },
      "note": "",
      "note_en": ""
    },
    {
      "nom": "Fichiers temporaires de Windows",
      "nom_en": "Windows temporary files",
      "type": "dossier",
      "chemin": "C:\\Windows\\Temp",
      "seuilGo": 2,
      "action": { "type": "supprimer", "jours": 2 },
      "note": "Seuls les fichiers de plus de 2 jours sont supprimés ; ceux en cours d'usage sont ignorés.",
      "note_en": "Only files older than 2 days are deleted; files in use are skipped."
    },
    {
      "nom": "Fichiers temporaires de l'utilisateur",
      "nom_en": "User temporary files",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\Temp",
      "seuilGo": 5,
      "action": { "type": "supprimer", "jours": 2 },
      "note": "Seuls les fichiers de plus de 2 jours sont supprimés ; ceux en cours d'usage sont ignorés.",
      "note_en": "Only files older than 2 days are deleted; files in use are skipped."
    },
    {
      "nom": "Cache d'optimisation de livraison (Windows Update)",
      "nom_en": "Delivery Optimization cache (Windows Update)",
      "type": "dossier",
      "chemin": "C:\\Windows\\ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization",
      "seuilGo": 5,
      "action": { "type": "cache-livraison" },
      "note": "Morceaux de mises à jour partagés entre PC. Vidé par la commande prévue par Windows.",
      "note_en": "Update chunks shared between PCs. Emptied with the command Windows provides."
    },
    {
      "nom": "Composants Windows remplacés (WinSxS)",
      "nom_en": "Superseded Windows components (WinSxS)",
      "type": "dossier",
      "chemin": "C:\\Windows\\WinSxS",
      "seuilGo": 20,
      "action": { "type": "dism" },
      "note": "Taille surestimée (liens). Seule méthode sûre : DISM, jamais de suppression à la main. Les mises à jour déjà installées ne pourront plus être désinstallées.",
      "note_en": "Size overestimated (hard links). The only safe method is DISM, never manual deletion. Installed updates can no longer be uninstalled afterwards."
    },
    {
      "nom": "Cache de shaders NVIDIA",
      "nom_en": "NVIDIA shader cache",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\NVIDIA\\DXCache",
      "seuilGo": 10,
      "action": { "type": "supprimer" },
      "note": "Sans plafond, peut dépasser 30 Go. Se reconstruit : les premiers lancements de jeux sont un peu saccadés.",
      "note_en": "Unbounded, can exceed 30 GB. Rebuilt automatically: the first game launches stutter a little."
    },
    {
      "nom": "Cache de shaders AMD",
      "nom_en": "AMD shader cache",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\AMD\\DxCache",
      "seuilGo": 10,
      "action": { "type": "supprimer" },
      "note": "Se reconstruit au fil des jeux.",
      "note_en": "Rebuilt as games run."
    },
    {
      "nom": "Cache de shaders DirectX",
      "nom_en": "DirectX shader cache",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\D3DSCache",
      "seuilGo": 5,
      "action": { "type": "supprimer" },
      "note": "Se reconstruit au fil des jeux.",
      "note_en": "Rebuilt as games run."
    },
    {
      "nom": "Anciens pilotes NVIDIA téléchargés",
      "nom_en": "Old downloaded NVIDIA drivers",
      "type": "dossier",
      "chemin": "C:\\ProgramData\\NVIDIA Corporation\\NVIDIA App\\UpdateFramework\\ota-artifacts",
      "seuilGo": 3,
      "action": { "type": "supprimer" },
      "note": "Installeurs complets des pilotes précédents.",
      "note_en": "Full installers of previous drivers."
    },
    {
      "nom": "Fichiers de compilation Rust (target)",
      "nom_en": "Rust build artifacts (target)",
      "type": "rust-target",
      "chemin": "%USERPROFILE%",
      "seuilGo": 8,
      "action": { "type": "cargo-clean" },
      "note": "Un projet Rust peut accumuler plus de 30 Go. Se reconstruit à la compilation suivante.",
      "note_en": "A Rust project can pile up more than 30 GB. Rebuilt on the next compilation."
    },
    {
      "nom": "Cache uv (Python)",
      "nom_en": "uv cache (Python)",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\uv",
      "seuilGo": 20,
      "action": { "type": "programme", "exe": "uv", "args": ["cache", "prune"] },
      "note": "",
      "note_en": ""
    },
    {
      "nom": "Cache pip (Python)",
      "nom_en": "pip cache (Python)",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\pip\\cache",
      "seuilGo": 3,
      "action": { "type": "programme", "exe": "pip", "args": ["cache", "purge"] },
      "note": "",
      "note_en": ""
    },
    {
      "nom": "Magasin pnpm",
      "nom_en": "pnpm store",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\pnpm",
      "seuilGo": 10,
      "action": { "type": "programme", "exe": "pnpm", "args": ["store", "prune"] },
      "note": "",
      "note_en": ""
    },
    {
      "nom": "Cache npm",
      "nom_en": "npm cache",
      "type": "dossier",
      "chemin": "%LOCALAPPDATA%\\npm-cache",
      "seuilGo": 3,
      "action": { "type": "programme", "exe": "npm", "args": ["cache", "clean", "--force"] },
      "note": "",
      "note_en": ""
    },
    {
      "nom": "Corbeille du lecteur",
      "nom_en": "Drive Recycle Bin",
      "type": "dossier",
      "chemin": "%LECTEUR%\\$Recycle.Bin",
      "seuilGo": 5,
      "action": { "type": "corbeille" },
      "note": "",
      "note_en": ""
    },
    {
      "nom": "Index Windows Search",
      "nom_en": "Windows Search index",
      "type": "dossier",
      "chemin": "C:\\ProgramData\\Microsoft\\Search\\Data",
      "seuilGo": 15,
      "note": "Si trop gros : Options d'indexation > Avancé > Reconstruire.",
      "note_en": "If too large: Indexing Options > Advanced > Rebuild."
    },
    {
      "nom": "Ancienne installation de Windows",
      "nom_en": "Previous Windows installation",
      "type": "dossier",
      "chemin": "C:\\Windows.old",
      "seuilGo": 1,
      "note": "À retirer par Paramètres > Système > Stockage > Fichiers temporaires, une fois sûr de ne pas revenir en arrière.",
      "note_en": "Remove it through Settings > System > Storage > Temporary files, once you are sure you will not roll back."
    },
    {
      "nom": "Windows Sandbox et conteneurs",
      "nom_en": "Windows Sandbox and containers",
      "type": "fausse-piste",
      "chemin": "C:\\ProgramData\\Microsoft\\Windows\\Containers",
      "seuilGo": 0,
      "note": "Taille surestimée : les couches de base sont faites de liens vers les fichiers de Windows. Ne pas y toucher.",
      "note_en": "Size overestimated: base layers are made of links to Windows files. Leave it alone."
    },
    {
      "nom": "Fichier d'hibernation",
      "nom_en": "Hibernation file",
      "type": "fausse-piste",
      "chemin": "C:\\hiberfil.sys",
      "seuilGo": 0,
      "note": "Normal si l'hibernation ou le démarrage rapide servent. Sinon « powercfg /h off » en administrateur le retire.",
      "note_en": "Normal if hibernation or fast startup are used. Otherwise \"powercfg /h off\" as administrator removes it."
    },
    {
      "nom": "Fichier d'échange",
      "nom_en": "Page file",
      "type": "fausse-piste",
      "chemin": "C:\\pagefile.sys",
      "seuilGo": 0,
      "note": "Mémoire virtuelle gérée par Windows : ne pas supprimer.",
      "note_en": "Virtual memory managed by Windows: do not delete."
    }
  ]
}
)json";

// Length of s once its line ends are CR LF: a CR counts for nothing, an LF for two bytes, each
// other byte for one. So a, LF, b gives 1 + 2 + 1 = 4, and a, CR, LF, b gives 4 as well. It counts
// bytes, not characters: an é in UTF-8 is two. The rules must stay those of avec_crlf, whose array
// is sized from here: a smaller count would send its writes past the end, a larger one would leave
// zero bytes after the text.
constexpr std::size_t taille_crlf(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (c != '\r') n += c == '\n' ? 2 : 1;
    return n;
}

// The raw literal starts with a line break that is not part of the text.
constexpr std::string_view corps = source.substr(1);
// The size of a std::array is part of its type, so it has to be known at compile time. That is why
// the text is walked twice, here to measure it and in avec_crlf to fill the array.
constexpr std::size_t taille = taille_crlf(corps);

// Copies corps with CR LF for each line end, i being the next free place in t. The text opens with
// { and a line end, which become three bytes: { at 0, CR at 1, LF at 2, so the second line starts
// at 3. After the last byte i equals taille. corps is read directly, not passed in, because
// taille, and so the return type, fits that text alone.
constexpr std::array<char, taille> avec_crlf() {
    // The zeros are only a start: the loop writes each of the taille places once, so none is left
    // in the text.
    std::array<char, taille> t{};
    std::size_t i = 0;
    for (char c : corps) {
        // A CR already in the literal is dropped and made again before its LF, so that CR LF does
        // not turn into CR CR LF.
        if (c == '\r') continue;
        // Only the CR is written here; the line below then stores the LF itself, as it does for
        // other bytes.
        if (c == '\n') t[i++] = '\r';
        t[i++] = c;
    }
    return t;
}

// Being constexpr, the array is computed by the compiler and needs no work at start-up, nor does
// it depend on the order in which globals are initialised. A write past the end of t would fail
// the build here, since constant evaluation rejects it.
constexpr std::array<char, taille> texte = avec_crlf();

// An edit that changes the length stops the build until the number is updated: raising a seuilGo
// from 5 to 10 adds one byte and makes 10125, and a new line of 20 ASCII characters adds 22 with
// its CR LF. Only the length is checked, so an edit that keeps it, such as 2 to 3, passes, and so
// does a JSON mistake of equal size.
static_assert(taille == 10124, "the built-in catalogue is 10124 bytes");

}  // namespace

// The view points into texte, which lasts as long as the program, so a caller may keep it. No zero
// byte follows the text, so data() must not be used as a C string without the size. The text
// starts at { and ends with } and one CR LF.
std::string_view catalogue_integre() { return {texte.data(), texte.size()}; }

}  // namespace tolvex
