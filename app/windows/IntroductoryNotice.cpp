/*
 * Assembles the start-up notice from two five-paragraph blocks, English then French, both built
 * from the product constants so the contact and web page text is defined in one place. Joined
 * turns a block into text, and IntroductoryNotice puts one more carriage return between the two
 * blocks.
 */
#include "app/windows/IntroductoryNotice.h"

#include "app/ProductInfo.h"

#include "framework/base/Numbers.h"

#include <array>

namespace strobelle {

namespace {

using Block = std::array<std::string, 5>;

// A paragraph's lead: the bullet and one blank; the first of a block has two blanks.
constexpr char kFirstLead[] = "\u2022  ";
// The first paragraph of each block uses kFirstLead; the other four use this shorter lead.
constexpr char kLead[] = "\u2022 ";

Block EnglishBlock() {
    const std::string web = kProductWebPage;
    // Exactly five paragraphs, in the same order as the French block, so the two blocks correspond
    // paragraph by paragraph.
    return {
        std::string(kFirstLead) +
            "Welcome to Strobelle. Open a movie, choose the stretch to use and how many frames per second to "
            "take, and Strobelle writes flip-book pages ready to print: A4 pages at 300 dpi, saved as JPEG "
            "files in the folder of your choice.",
        std::string(kLead) +
            "Please report any fault, anomaly, misspelling or poor translation, and send your suggestions for "
            "enhancements of the application, to " + kContactEmail + ".",
        std::string(kLead) +
            "This application is provided \"as-is\", without warranty of any kind, express or implied. You use "
            "it at your own risk: its authors cannot be held liable for any damage or loss arising from its use.",
        std::string(kLead) +
            "Strobelle is made with C++ (https://isocpp.org/), Qt (https://www.qt.io/) and FFmpeg "
            "(https://ffmpeg.org/).",
        std::string(kLead) + "Visit " + web + " for news about Strobelle.",
    };
}

Block FrenchBlock() {
    const std::string web = kProductWebPage;
    return {
        std::string(kFirstLead) +
            "Bienvenue dans Strobelle. Ouvrez un film, choisissez le passage à utiliser et le nombre d'images "
            "par seconde à prendre, et Strobelle écrit les pages d'un folioscope prêtes à imprimer : des pages "
            "A4 à 300 dpi, enregistrées en fichiers JPEG dans le dossier de votre choix.",
        std::string(kLead) +
            "Merci de signaler toute erreur, anomalie, faute d'orthographe ou mauvaise traduction, et d'envoyer "
            "vos suggestions d'amélioration de l'application, à " + kContactEmail + ".",
        std::string(kLead) +
            "Cette application est fournie \"telle quelle\", sans garantie d'aucune sorte, expresse ou "
            "implicite. Vous l'utilisez à vos propres risques : ses auteurs ne peuvent être tenus pour "
            "responsables d'aucun dommage ni d'aucune perte résultant de son utilisation.",
        std::string(kLead) +
            "Strobelle est réalisé avec C++ (https://isocpp.org/), Qt (https://www.qt.io/) et FFmpeg "
            "(https://ffmpeg.org/).",
        std::string(kLead) + "Rendez-vous sur " + web + " pour les nouveautés de Strobelle.",
    };
}

// Each paragraph followed by two carriage returns: one ends its line, one leaves a line empty.
std::string Joined(const Block& block, const std::string& cr) {
    std::string text;
    // Each paragraph gains two carriage returns, so the block's last paragraph is also followed by
    // an empty line.
    for (const std::string& paragraph : block) text += paragraph + cr + cr;
    return text;
}

}  // namespace

std::string IntroductoryNotice() {
    // fw::Chr(13) gives the carriage return used as the line end throughout the notice.
    const std::string cr = fw::Chr(13);
    // The extra cr adds a second empty line between the blocks: the English block's last paragraph
    // is followed by three carriage returns before the French lead.
    return Joined(EnglishBlock(), cr) + cr + Joined(FrenchBlock(), cr);
}

}  // namespace strobelle
