/*
 * Keeps the help texts in one table, built on first use and then handed out a page at a time by
 * reference. The help screen asks for a page by number and writes its lines in order, without
 * wrapping or measuring them, so line breaks and widths are settled here. The first page covers
 * entering events, the second the commands and the critical mode, the third the delays, the
 * calendar, starting the program and its files.
 */
#include "screens/help_pages.h"

#include "text/cp437.h"

namespace qv {

// The caller must keep page within 1 to kHelpPages, since nothing is checked here; the help screen
// does so by wrapping at both ends. The reference stays valid until the program ends, so the
// caller need not copy the page.
const HelpPage& help_page(int page) {
    // Each page has 15 entries because the help screen writes kHelpLines lines whatever their
    // content; empty strings fill up the third page. Accented letters become single code page
    // bytes, so a line's length equals the columns it takes. The texts repeat limits kept
    // elsewhere, such as the 99 days of the delay settings, the 56 characters of a row and the
    // colours of critical events: change them together.
    static const std::array<HelpPage, kHelpPages> pages = {{
        {{
            " - F1=Nouveau édite un nouvel enregistrement où Quovarines est une "_cp,
            " chaîne de 56 caractères max., où JJ doit être compris entre 1 et  "_cp,
            " 31, MM entre 1 et 12, AAAA entre 1900 et 2099. Si Quovarines      "_cp,
            " est vide ou JJ=0 ou MM=0 ou AAAA=0 l'enregistrement sera annulé. "_cp,
            " JJ=jour, MM=mois, AAAA=année; par exple, JJ/MM/AAAA= 4/11/1995    "_cp,
            " - Rem.: Entrer 31/4/1995 sera pris en compte comme 1/5/1995.)     "_cp,
            " - Quovarines permanents (anniversaires, par exple): Si vous entrez"_cp,
            " * comme 1er caractère de Quovarines, AAAA ne sera pas saisi et    "_cp,
            " prendra automatiquement la valeur de l'année en cours. Un évene- "_cp,
            " ment permanent est automatiquement mis à jour en fonction de votre"_cp,
            " date système.                                                     "_cp,
            " - Si vous entrez comme Quovarines PAQUES, ASCENSION ou PENTECOTE, "_cp,
            " le programme détermine automatiquement la date de la fête mobile. "_cp,
            " L'affichage devient alors \"Jour de ...\"; cet évenement est perma-"_cp,
            " nent et automatiquement mis à jour en fonction de l'année système."_cp,
        }},
        {{
            " L'entrée peut se faire indifféremment en minuscule ou majuscule. "_cp,
            " - F10 efface le fichier actuel et en crée un nouveau après avoir  "_cp,
            " demandé confirmation.                                             "_cp,
            " - Echap quitte QUOVARINE, sans confirmation, après avoir trié et  "_cp,
            " enregistré le fichier si celui-ci a été modifié.                  "_cp,
            " - F5 bascule entre le mode affichage normal et affichage des éve- "_cp,
            " ments critiques. Le mode éven. crit. affiche des événements au max"_cp,
            " 99 jours à l'avance et sur fond MAGENTA, des évenements dépassés  "_cp,
            " de 99 jours max. sur fond ROUGE, et enfin les événements du jour  "_cp,
            " sur fond GRIS CLAIR. La date de référence des évenements critiques"_cp,
            " est la date système. Les évenements non-critiques sont affichés   "_cp,
            " sur fond BLEU.                                                    "_cp,
            " En mode normal, Js donne le jour de la semaine et en mode évenem. "_cp,
            " crit., Js donne le nombre de jours d'avance ou de dépassement d'un"_cp,
            " évenement critique.                                               "_cp,
        }},
        {{
            " - F6 permet de régler les délais critiques de 0 à 99 jours.       "_cp,
            " - C vous donne accès au calendrier (1900 -> 2099).                "_cp,
            " Pour lancer le programme, vous devez entrer QUOVARIN C (Démarrage "_cp,
            " en mode éven. crit.) ou QUOVARIN N (Démarrage en mode normal).    "_cp,
            "                                                                   "_cp,
            " Quovarines, agenda perpétuel des événements, version 1.0."_cp,
            ""_cp,
            " Les événements sont gardés dans le fichier quovarin.don et les"_cp,
            " réglages dans quovarin.idx, tous deux dans le dossier courant."_cp,
            ""_cp,
            " Les événements modifiés sont enregistrés en quittant par Echap ou"_cp,
            " par F7, et à tout moment par F8."_cp,
            ""_cp,
            ""_cp,
            ""_cp,
        }},
    }};
    // Pages count from 1 and the array from 0: page 3 is pages[2].
    return pages[page - 1];
}

}  // namespace qv
