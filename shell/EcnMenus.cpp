/*
 * Builds the two menu bars, the reopen popup and the tool bar, decides which of their commands are
 * shown, enabled or checked, and passes each click on to the model or the screens. CreerMenus
 * files every action in Elements under its table name; the Etats rules write states under the same
 * names into a map, from a snapshot of the program's globals, and Appliquer matches the two.
 * GererInactivite refreshes all of this, then runs what was put off while an entry was open: the
 * deferred action, the automatic save and the waiting command. Menu commands pass through
 * ExecuterApresEdition, so that a running entry ends before they act. The class at the end answers
 * the model's requests through the same form and the screen interface.
 */
#include "EcnMenus.h"

#include "AjustementTexte.h"

#include "EcnCompteEtablissement.h"
#include "EcnInactivite.h"
#include "EcnLogo.h"
#include "EcnModeConsult.h"
#include "EcnMotDePasse.h"
#include "EcnOnglets.h"
#include "EcnPreference.h"
#include "EcnPrincipal.h"
#include "EcnRech.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalCorrespondances.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "KalTransfertVek.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"
#include "VCLListeTriee.h"
#include "VekSpeedButton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeySequence>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <map>

TFicheMenus* FicheMenus = nullptr;
// The rules read byte 1 of this mode as Edition, and the value 1 there is what shows the editing
// commands. EtatProgrammeCourant copies it at each refresh.
TypeModeProgramme ModeProgramme;

namespace {

// Filtre must already be in the dialog's own form, entries joined by ";;", as FiltreDialogue
// returns it. IndexFiltre counts from 1; a value outside the entries leaves the dialog's own
// choice. Chemins is written only when the user accepts, and a true result means that it holds at
// least one path, which lets callers take first() without a test.
bool ChoisirOuvertureParDialogue(const QString& Dossier, const QString& Nom, const QString& Filtre, int IndexFiltre,
                                 bool Multiple, QStringList& Chemins) {
  QFileDialog dialogue(EcranPrincipal, QString(), Dossier, Filtre);
  dialogue.setAcceptMode(QFileDialog::AcceptOpen);
  dialogue.setFileMode(Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  const QStringList filtres = Filtre.split(QStringLiteral(";;"));
  if (IndexFiltre >= 1 && IndexFiltre <= filtres.size()) dialogue.selectNameFilter(filtres[IndexFiltre - 1]);
  if (!Nom.isEmpty()) dialogue.selectFile(Nom);
  if (dialogue.exec() != QDialog::Accepted) return false;
  Chemins = dialogue.selectedFiles();
  return !Chemins.isEmpty();
}

// A table that does not exist reads as record 0. GererInactivite pairs this with Retourner, which
// skips a null table in the same way, so the 0 is not used to move anywhere.
uint32_t Courant(void* Table) { return Table != nullptr ? NumeroEnregistrement(Table) : 0; }

void Retourner(void* Table, uint32_t Numero) {
  if (Table != nullptr) AllerAEnregistrement(Table, Numero);
}

// An object without the property gives 0 too, so an element with no tag and one with tag 0 cannot
// be told apart here. Commands that must reject an untagged sender use tags from 1 up.
int TagDe(QObject* Sender) { return Sender != nullptr ? Sender->property("Tag").toInt() : 0; }

using H = void (TFicheMenus::*)(QObject*);
// One row of the tables below. CreerMenus walks the rows once and looks parents up by name among
// the menus already made, so a menu must stand above its sub-menus and items.
struct DefinitionElement {
  const char* Parent;  // "" for a menu of the menu bar; "Debut:" prefix for the start menu
  const char* Nom;
  const char* Legende;
  const char* Raccourci;
  int Tag;
  // A null command on an item makes CreerMenus list its name in NonConstruits, which keeps it
  // greyed whatever the rules say.
  H Commande;
  char Genre;  // 'M' menu, 'S' sub-menu, 'I' item, '-' separator
};
// These shorthands fill the fields in their declared order and are undefined right after the
// tables, since single letters would otherwise replace ordinary identifiers further down. The "-"
// caption of a separator is not displayed: Genre alone decides what is built.
#define I(p, n, l, r, t, c) {p, n, l, r, t, c, 'I'}
#define S(p, n, l) {p, n, l, "", 0, nullptr, 'S'}
#define M(n, l) {"", n, l, "", 0, nullptr, 'M'}
#define T(p, n) {p, n, "-", "", 0, nullptr, '-'}
#define X nullptr
constexpr H NB = &TFicheMenus::CmdNouvelleBaseClick, CB = &TFicheMenus::CmdChargerBaseClick,
            RB = &TFicheMenus::RechargerBaseNumeroClick, EN = &TFicheMenus::CmdEnregistrerClick,
            ES = &TFicheMenus::CmdEnregistrerSousClick, GC = &TFicheMenus::CmdGenererCopieProfClick,
            IC = &TFicheMenus::CmdImporterCopieProfClick, MP = &TFicheMenus::CmdChangerMotDePasseClick,
            QU = &TFicheMenus::CmdQuitterClick, LR = &TFicheMenus::CmdListeRessourceClick, AF = &TFicheMenus::MenuAfficherClick, AP = &TFicheMenus::AproposClick,
            ZC = &TFicheMenus::CmdZoneClick, EX = &TFicheMenus::CmdExtractionListeClick,
            EP = &TFicheMenus::CmdExtraireEquipePedaClick, EM = &TFicheMenus::CmdExtraireParMetaMatiereClick,
            DE = &TFicheMenus::CmdDefinirExtractionClick, CG = &TFicheMenus::CmdConstruireDepuisGEPClick,
            PA = &TFicheMenus::CmdParametresClick, IA = &TFicheMenus::CmdImporterAbsencesGEPClick,
            IE = &TFicheMenus::CmdImporterElevesGEPClick,
            CV = &TFicheMenus::CmdCreerDepuisVEKClick, AR = &TFicheMenus::ArchiveClick,
            IX = &TFicheMenus::CmdImporterASCIIClick, RR = &TFicheMenus::RechercherunebaseClick,
            PR = &TFicheMenus::CmdPreferencesClick, IM = &TFicheMenus::CmdImpressionContexteClick,
            EA = &TFicheMenus::CmdAppreciationsClick;

// The names are keys: the rules and several handlers use them as text, so renaming a row means
// changing them there as well. They must also be unique over the three tables, which share the one
// Elements hash. Under "Donnees1" a tag is area times 100, plus page times 10, plus view: 132 is
// area 1, page 3, view 2, and a tag ending in 00 names the area alone.
const DefinitionElement DefinitionsCharge[] = {
    M("FileMenu", "&Fichier"),
    I("FileMenu", "CmdNouvelleBase", "&Nouvelle base", "", 0, NB),
    I("FileMenu", "CmdChargerBase", "&Ouvrir une base ...", "Ctrl+O", 0, CB),
    S("FileMenu", "ReouvrirUneBase", "Rouvrir une base"),
    I("ReouvrirUneBase", "CmdBase1", "Base 1", "", 1, RB),
    I("ReouvrirUneBase", "CmdBase2", "Base 2", "", 2, RB),
    I("ReouvrirUneBase", "CmdBase3", "Base 3", "", 3, RB),
    I("ReouvrirUneBase", "CmdBase4", "Base 4", "", 4, RB),
    I("ReouvrirUneBase", "CmdBase5", "Base 5", "", 5, RB),
    I("FileMenu", "Rechercherunebase1", "Rechercher une base", "", 0, RR),
    T("FileMenu", "Trait1Fichier"),
    I("FileMenu", "CmdConstruireDepuisGEP", "Construire une base à partir de GEP...", "", 0, CG),
    I("FileMenu", "CmdCreerDepuisVEK", "Construire une base à partir de VEK ...", "", 0, CV),
    I("FileMenu", "CmdImporterAbsencesGEP", "Importer les absences depuis GEP", "", 0, IA),
    I("FileMenu", "CmdImporterElevesGEP", "Importer les élèves depuis GEP", "", 0, IE),
    S("FileMenu", "CmdImporterASCII", "Importer en ASCII"),
    I("CmdImporterASCII", "CmdImportEleves", "une liste d'élèves...", "", 1, IX),
    I("CmdImporterASCII", "CmdImportGroupes", "des liens élève/groupe...", "", 2, IX),
    T("FileMenu", "Trait2Fichier"),
    I("FileMenu", "CmdEnregistrer", "&Enregistrer", "Ctrl+E", 0, EN),
    I("FileMenu", "CmdEnregistrerSous", "Enregistrer &sous ...", "", 0, ES),
    T("FileMenu", "Trait3Fichier"),
    I("FileMenu", "CmdGenererCopieProf", "Générer une base professeur", "", 0, GC),
    I("FileMenu", "CmdImporterCopieProf", "Importer une base professeur ...", "", 0, IC),
    I("FileMenu", "CmdChangerMotDePasse", "Changer le mot de passe ...", "", 0, MP),
    T("FileMenu", "Trait5Fichier"),
    I("FileMenu", "CmdImpressionContexte", "&Imprimer", "Ctrl+I", 0, IM),
    T("FileMenu", "N7"),
    I("FileMenu", "ArchiverEtCompacterUneBase", "Archiver et compacter une base", "", 0, AR),
    I("FileMenu", "RecuprerUneBaseCompactee", "Récupérer une base compactée", "", 1, AR),
    T("FileMenu", "N2"),
    I("FileMenu", "CmdQuitter", "&Quitter", "Ctrl+Q", 0, QU),
    M("Editer1", "&Editer"),
    I("Editer1", "CmdSupprimerSelection", "&Supprimer la sélection", "", 0, LR),
    I("Editer1", "CmdToutSelectionner", "&Tout sélectionner", "Ctrl+A", 0, LR),
    T("Editer1", "Trait1Editer"),
    I("Editer1", "CmdAffecterMetaMatiere", "Affecter une &équivalence...", "", 0, LR),
    I("Editer1", "CmdAffecterNiveau", "Affecter un &niveau...", "", 0, LR),
    I("Editer1", "CmdAffecterLaNotation", "Affecter une n&otation...", "", 0, LR),
    I("Editer1", "CmdAffecterProfPrincipal", "Affecter un &professeur principal...", "", 0, LR),
    I("Editer1", "CmdAffecterlebulletin", "Affecter un &bulletin...", "", 0, LR),
    I("Editer1", "CmdAffecterDateConseil", "Affecter une &date de conseil...", "", 0, LR),
    I("Editer1", "Affecterunecouleur1", "Affecter une &couleur...", "", 0, LR),
    I("Editer1", "CmdAffecterLaCivilite", "Affecter une c&ivilité...", "", 0, LR),
    T("Editer1", "Trait2Editer"),
    I("Editer1", "CmdInitialiserMotDePasse", "Supprimer le mot de passe des professeurs sélectionnés", "", 0, LR),
    T("Editer1", "Trait3Editer"),
    I("Editer1", "CmdSupprimerSelectionServices", "Supprimer les services sélectionnés ...", "", 0, ZC),
    I("Editer1", "CmdRegrouperMatieresSelection", "Regrouper les matières des services sélectionnés", "", 0, ZC),
    M("MenuExtraction", "E&xtraire"),
    // Ctrl+E is the save command's: here the key is only shown.
    I("MenuExtraction", "CmdDefinirExtraction", "Définir une extraction", "", 0, DE),
    T("MenuExtraction", "Trait3Extraction"),
    I("MenuExtraction", "CmdToutExtraire", "&Tout extraire", "Ctrl+T", 0, EX),
    T("MenuExtraction", "Trait1Extraction"),
    I("MenuExtraction", "CmdExtraireSelection", "E&xtraire la sélection", "Ctrl+X", 0, EX),
    I("MenuExtraction", "CmdEnleverSelection", "Enle&ver la sélection", "", 0, EX),
    T("MenuExtraction", "Trait2Extraction"),
    I("MenuExtraction", "CmdExtraireEquipePeda", "Extraire l'équipe &pédagogique", "", 0, EP),
    I("MenuExtraction", "CmdExtraireParMetaMatiere", "Extraire en fonction des &matières d'équivalence", "", 0, EM),
    M("Donnees1", "&Afficher"),
    I("Donnees1", "MenuAfficherDonnees", "RESSOURCES", "Ctrl+D", 100, AF),
    I("Donnees1", "MenuAfficherDonneesMatieres", "    Matières", "", 110, AF),
    I("Donnees1", "MenuAfficherDonneesProfesseurs", "    Professeurs", "", 120, AF),
    S("Donnees1", "MenuAfficherDonneesClasses", "    Classes"),
    I("MenuAfficherDonneesClasses", "MenuAfficherDonneesClassesListe", "Liste des classes", "", 131, AF),
    I("MenuAfficherDonneesClasses", "MenuAfficherDonneesclassesFiche", "Fiches élèves", "", 132, AF),
    S("Donnees1", "MenuAfficherDonneesGroupes", "    Groupes"),
    I("MenuAfficherDonneesGroupes", "MenuAfficherDonneesGroupesListe", "Liste des groupes", "", 141, AF),
    I("MenuAfficherDonneesGroupes", "MenuAfficherDonneesGroupesFiche", "Fiches élèves", "", 142, AF),
    S("Donnees1", "MenuAfficherDonneesEleves", "    Elèves"),
    I("MenuAfficherDonneesEleves", "MenuAfficherDonneesElevesListe", "Liste des élèves", "", 151, AF),
    I("MenuAfficherDonneesEleves", "MenuAfficherDonneesElevesFiche", "Fiches élèves", "Ctrl+K", 152, AF),
    T("Donnees1", "N3"),
    I("Donnees1", "MenuAfficherServices", "SERVICES", "Ctrl+S", 200, AF),
    I("Donnees1", "MenuAfficherServicesTousLesServices", "    Tous les services", "", 210, AF),
    I("Donnees1", "MenuAfficherServicesParProfesseurs", "    Par professeurs", "", 220, AF),
    I("Donnees1", "MenuAfficherServicesParClasses", "    Par classes", "", 230, AF),
    I("Donnees1", "MenuAfficherServicesParGoupes", "    Par groupes", "", 240, AF),
    I("Donnees1", "MenuAfficherServicesParEleves", "    Par élèves", "", 250, AF),
    T("Donnees1", "N4"),
    I("Donnees1", "MenuAfficherNotes", "NOTES", "Ctrl+N", 300, AF),
    I("Donnees1", "MenuAfficherNotesSaisieProf", "    Saisie par professeurs", "", 310, AF),
    I("Donnees1", "MenuAfficherNotesSaisieClasse", "    Saisie par classes", "", 320, AF),
    I("Donnees1", "MenuAfficherNotesSaisieGroupe", "    Saisie par groupes", "", 330, AF),
    I("Donnees1", "MenuAfficherNotesReleveNotes", "    Relevés de notes", "", 340, AF),
    T("Donnees1", "N5"),
    I("Donnees1", "MenuAfficherResultats", "RESULTATS", "Ctrl+R", 400, AF),
    S("Donnees1", "MenuAfficherResultatsProfesseurs", "    Par professeurs"),
    I("MenuAfficherResultatsProfesseurs", "MenuAfficherResultatsProfesseursMoyennes", "Tableau de moyennes", "", 411, AF),
    I("MenuAfficherResultatsProfesseurs", "MenuAfficherResultatsProfesseursGraphes", "Graphes", "", 412, AF),
    S("Donnees1", "MenuAfficherResultatsClasses", "    Par classes"),
    I("MenuAfficherResultatsClasses", "MenuAfficherResultatsClassesMoyennes", "Tableau de moyennes", "", 421, AF),
    I("MenuAfficherResultatsClasses", "MenuAfficherResultatsClassesGraphes", "Graphes", "", 422, AF),
    I("Donnees1", "MenuAfficherResultatsSimulations", "    Simulations", "", 430, AF),
    I("Donnees1", "MenuAfficherResultatsEcartis", "    Ecartis", "", 440, AF),
    T("Donnees1", "N6"),
    I("Donnees1", "MenuAfficherBulletins", "BULLETINS", "Ctrl+B", 500, AF),
    I("Donnees1", "MenuAfficherBulletinsMaquettes", "    Maquettes des bulletins", "", 510, AF),
    I("Donnees1", "MenuAfficherBulletinsPersonnalisation", "    Personnalisation par classe", "", 520, AF),
    I("Donnees1", "MenuAfficherBulletinsBulletins", "    Saisie par élève", "", 530, AF),
    I("Donnees1", "MenuAfficherSaisieAppreciations", "    Saisie des appréciations", "", 540, AF),
    M("Options1", "&Paramètres"),
    I("Options1", "CmdParametres", "PARAMETRES...", "", 1, PA),
    I("Options1", "CmdGeneralites", "   &Etablissement", "", 1, PA),
    I("Options1", "CmdCalendrier", "   &Calendrier et jours fériés", "", 2, PA),
    I("Options1", "CmdPeriodes", "   Pé&riodes de notation", "", 3, PA),
    I("Options1", "CmdCloturerPeriode", "   Clô&turer une période", "", 4, PA),
    I("Options1", "CmdEditionNiveaux", "   &Niveaux de classe", "", 5, PA),
    I("Options1", "CmdEditionMetaMatieres", "   &Matières d'équivalence", "", 6, PA),
    T("Options1", "Trait1Parametres"),
    I("Options1", "CmdPreferences", "&PREFERENCES...", "", 0, PR),
    I("Options1", "CmdGeneral", "   Généralités", "", 1, PR),
    I("Options1", "CmdAutorisations", "   Autorisations", "", 2, PR),
    T("Options1", "TraitModeConsult"),
    I("Options1", "CmdModeConsult", "M&odes de consultation...", "", 0, X),
    T("Options1", "Trait3"),
    I("Options1", "CmdAppreciations", "Edition des appréciations", "", 0, EA),
    M("Aide1", "?"),
    I("Aide1", "Apropos1", "A propos ...", "", 0, AP),
};

// This bar calls the same handlers as the other one, but its rows need names of their own, because
// a repeated name would replace the first action in Elements and the rules would then no longer
// reach it.
const DefinitionElement DefinitionsDebut[] = {
    M("Fichier1", "&Fichier"),
    I("Fichier1", "Nouvellebase1", "&Nouvelle base", "", 0, NB),
    I("Fichier1", "Chargerunebase1", "&Ouvrir une base ...", "Ctrl+O", 0, CB),
    S("Fichier1", "ReouvrirUneBaseDebut", "Rouvrir une base"),
    I("ReouvrirUneBaseDebut", "CmdBaseDebut1", "Base 1", "", 1, RB),
    I("ReouvrirUneBaseDebut", "CmdBaseDebut2", "Base 2", "", 2, RB),
    I("ReouvrirUneBaseDebut", "CmdBaseDebut3", "Base 3", "", 3, RB),
    I("ReouvrirUneBaseDebut", "CmdBaseDebut4", "Base 4", "", 4, RB),
    I("ReouvrirUneBaseDebut", "CmdBaseDebut5", "Base 5", "", 5, RB),
    I("Fichier1", "Rechercherunebase", "Rechercher une base", "", 0, RR),
    T("Fichier1", "N16"),
    I("Fichier1", "CmdConstruireDepuisGEP1", "Construire une base à partir de GEP...", "", 0, CG),
    I("Fichier1", "ConstruireBaseDepuisVek1", "Construire une base à partir de VEK ...", "", 0, CV),
    T("Fichier1", "N12"),
    I("Fichier1", "ArchiverEtcompacterUnebaseDeb", "Archiver et compacter une base", "", 0, AR),
    I("Fichier1", "RecuprerUneBaseCompacteeDeb", "Récupérer une base compactée", "", 1, AR),
    T("Fichier1", "N1"),
    I("Fichier1", "Quitter1", "&Quitter", "Ctrl+Q", 0, QU),
    M("Aide2", "?"),
    I("Aide2", "Apropos2", "A propos ...", "", 0, AP),
};

// "PopupReouvrir" is not a row of any table, so the parent lookup in CreerMenus finds nothing and
// falls back to the popup made beforehand. The tags 1 to 5 are the positions that LireBaseRecente
// is asked for.
const DefinitionElement DefinitionsPopup[] = {
    I("PopupReouvrir", "PopupBase1", "Base 1", "", 1, RB), I("PopupReouvrir", "PopupBase2", "Base 2", "", 2, RB),
    I("PopupReouvrir", "PopupBase3", "Base 3", "", 3, RB), I("PopupReouvrir", "PopupBase4", "Base 4", "", 4, RB),
    I("PopupReouvrir", "PopupBase5", "Base 5", "", 5, RB),
};
#undef I
#undef S
#undef M
#undef T
#undef X

// The save-as dialog of the model.
bool ChoisirEnregistrementParDialogue(const QString& Dossier, const QString& Nom, QString& Chemin) {
  // The dialog opens on Nom inside Dossier. A cancelled dialog returns an empty path, which is
  // what the result reports; Chemin is overwritten in that case too.
  Chemin = QFileDialog::getSaveFileName(EcranPrincipal, QString(), QDir(Dossier).filePath(Nom),
                                        FiltreDialogue(QStringLiteral("Bases Eskolan (*.kal)|*.kal")));
  return !Chemin.isEmpty();
}

// Our own band picture: the program's name on the school's colours. Drawn once, by the first
// thread that asks.
const QImage& BandeEskolan() {
  // A local static is initialised once even when several threads arrive together. The picture is a
  // QImage because a QPixmap belongs to the interface thread; CreerBarreOutils converts it there.
  // Its 56 by 12 pixels are the size of the panel that shows it.
  static const QImage Bande = [] {
    QImage image(56, 12, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    QPainter p(&image);
    p.setFont(PolicePixels(QStringLiteral("Arial"), -9, true));
    p.setPen(Qt::white);
    EcrireTexteAligne(p, image.rect(), Qt::AlignCenter, QStringLiteral("ESKOLAN"));
    return image;
  }();
  return Bande;
}

}  // namespace

// Turns "label|patterns" pairs into the "label (patterns);;..." form that Qt dialogs read. "Bases
// Eskolan (*.kal)|*.kal" keeps its label, which already ends with the pattern in parentheses,
// while "Textes|*.a;*.b" becomes "Textes (*.a *.b)". An empty label yields the parentheses alone.
QString FiltreDialogue(const QString& Filtre) {
  const QStringList parts = Filtre.split(QLatin1Char('|'));
  QStringList resultat;
  // The step of two needs a pattern behind each label, so a last part without its partner is
  // dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString libelle = parts[i];
    const QString motif = parts[i + 1];
    QString motifs = motif;
    motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
    // The dialog reads the patterns between the label's last parentheses.
    if (!libelle.endsWith(QLatin1Char(')')) || !libelle.contains(motif))
      libelle = libelle.isEmpty() ? QLatin1Char('(') + motifs + QLatin1Char(')') : libelle + QStringLiteral(" (") + motifs + QLatin1Char(')');
    resultat << libelle;
  }
  return resultat.join(QStringLiteral(";;"));
}

// The strict test, made when a recent base is clicked: the file must exist at that moment. The
// list itself uses the looser BaseRecenteAffichable, so an entry can be shown and still be refused
// here.
bool BaseRecenteAccessible(const QString& Chemin) { return !Chemin.isEmpty() && QFileInfo(Chemin).isFile(); }

// A missing file hides its entry only when its folder is there to prove it gone. A file deleted
// from an existing folder gives false; the same path on an unplugged drive gives true, and so does
// a relative path.
bool BaseRecenteAffichable(const QString& Chemin) {
  if (Chemin.isEmpty()) return false;
  QFileInfo info(Chemin);
  if (info.isFile()) return true;
  // A relative path or a folder that is gone (an unmounted medium) is listed unchecked.
  return info.isRelative() || !QFileInfo(info.absolutePath()).isDir();
}

// Pages count from 1 in a tag and from 0 in DernierSousOnglet. Tag 132 gives area 1, page 3, view
// 2. Tag 100 names no page: with 2 as the last page it becomes area 1, page 3, view 1. Tag 210
// gives view 0, which tells MenuAfficherClick that there is no view to switch.
CibleAffichage DecoderTagAfficher(int Tag, int DernierSousOnglet) {
  CibleAffichage c{Tag / 100, (Tag / 10) % 10, Tag % 10};
  if (c.SousOnglet == 0) {
    c.SousOnglet = DernierSousOnglet + 1;
    c.Vue = 1;
  }
  return c;
}

// ---- Menu states ----

namespace {

// Writes two fields and leaves the check mark, caption and hint of an existing entry alone, so a
// rule may set those before or after. An entry that a rule touches without this call keeps
// EtatElement's default visibility and activity, and Appliquer applies these too.
void Fixer(EtatsElements& R, const char* Nom, bool Visible, bool Actif) {
  EtatElement& e = R[Nom];
  e.Visible = Visible;
  e.Actif = Actif;
}

}  // namespace

// Answers only whether the current screen has something to print; EtatsMenuFichier adds the right
// held in Droits[4]. The tests return as soon as one holds, and a screen that fails its own area's
// test still goes through the last one, which looks at the bulletins display and not at the area
// number.
bool CalculerImpressionPossible(const EtatProgramme& E) {
  const EtatEcrans& s = E.Ecrans;
  // In the results area a teachers' page prints for one selected teacher at most, and a class
  // graph prints unless the first graph is 0 or 4.
  if (E.Onglet == 4 && (s.SimulationVisualisation || (s.ResultatsProfesseursAffiches && E.NombreSelection <= 1) ||
                        s.ResultatsClassesMoyennes ||
                        (s.ResultatsClassesGraphes && s.PremierGraphe != 0 && s.PremierGraphe != 4)))
    return true;
  if (E.Onglet == 1 &&
      (s.SousMatieresAffichees || E.Liste == 2 || s.VueListeClasses || s.VueListeGroupes || s.VueListeEleves ||
       s.FichesElevesAffichees))
    return true;
  // The assignment list has no print: the command stays greyed there.
  if (E.Onglet == 3 && !s.ListeDevoirsAffichee &&
      (!s.ReleveNotesAffiche || E.Professeur < 2 || E.ImpressionBulletinsAutorisee))
    return true;
  if (E.Onglet == 2 && E.Liste != 5) return true;
  // A Professeur of 2 or more also needs ImpressionBulletinsAutorisee, as for the marks statements
  // above; 0 and 1 are not held to it.
  return s.BulletinsAffiches && !s.MaquettesAffichees && !s.PersonnalisationAffichee && E.Droits[5] != 0 &&
         (E.Professeur < 2 || E.ImpressionBulletinsAutorisee);
}

// The entries are assigned whole here, so the hints must be written after them: an Aide set
// earlier would be wiped out. Both autosave buttons follow the one flag in opposite ways, and the
// interval box appears only while a base is loaded and the automatic save is on.
void EtatsBarreOutils(const EtatProgramme& E, EtatsElements& R) {
  const bool ch = E.Charge;
  R["BtnActiverSauvegardeAutomatique"] = {true, ch, ch && E.SauvegardeActive, {}, {}};
  R["BtnDesactiverSauvegardeAutomatique"] = {true, ch, ch && !E.SauvegardeActive, {}, {}};
  R["ComboIntervalle"] = {ch && E.SauvegardeActive, true, false, {}, {}};
  static const char* const noms[] = {"", "BtnAffDonnees", "BtnAffServices", "BtnAffNotes", "BtnAffResultats", "BtnAffBulletins"};
  for (int i = 1; i <= 4; ++i) R[noms[i]] = {true, ch, E.Onglet == i, {}, {}};
  // The fifth button is kept out of the loop because it can be hidden, without Droits[3], and
  // stays greyed when Professeur is 1. PlacerPanelDonnees narrows the panel when it is hidden.
  R["BtnAffBulletins"] = {E.Droits[3] != 0, ch && E.Professeur != 1, E.Onglet == 5, {}, {}};
  const bool chef = E.Professeur == 0;
  R["BtnAffDonnees"].Aide = chef ? Traduire("EcnMenusMenuHintAffDonnee", Utf8("Création et consultation des ressources"))
                                 : Traduire("EcnMenusMenuHintAffDonnee2", Utf8("Consultation des ressources"));
  R["BtnAffServices"].Aide =
      chef ? Traduire("EcnMenusMenuHintAffServices", Utf8("Création et consultation des services"))
           : Traduire("EcnMenusMenuHintAffServices2", Utf8("Consultation de services et création des sous-services"));
  R["BtnAffNotes"].Aide = chef ? Traduire("EcnMenusMenuHintAffNotes", Utf8("Saisie des notes et relevés de notes"))
                               : Traduire("EcnMenusMenuHintAffNotes2", Utf8("Saisie des notes et relevés de notes"));
  R["BtnAffResultats"].Aide =
      chef ? Traduire("EcnMenusMenuHintAffResultats", Utf8("Moyennes et graphes, simulation et ecartis"))
      : E.ProfPrincipal ? Traduire("EcnMenusMenuHintAffResultats2", Utf8("Moyennes, graphes et simulation"))
                        : Traduire("EcnMenusMenuHintAffResultats3", Utf8("Moyennes, graphes"));
  R["BtnAffBulletins"].Aide =
      chef ? Traduire("EcnMenusMenuHintAffBulletins", Utf8("Maquette du bulletin et saisie des appréciations"))
      : E.ProfPrincipal
          ? Traduire("EcnMenusMenuHintAffBulletins2", Utf8("Consultation des bulletins et saisie des appréciations"))
          : Traduire("EcnMenusMenuHintAffBulletins3", Utf8("Saisie des appréciations"));
}

// With a base loaded this rule leaves the save and print buttons to EtatsMenuFichier, which writes
// them only in that case. Each state of the program therefore has one rule deciding for them, and
// the order of the two refreshes does not matter.
void EtatsMenuDebut(const EtatProgramme& E, EtatsElements& R) {
  if (!E.Charge) {
    Fixer(R, "SaveBtn", E.Edition == 1, false);
    Fixer(R, "PrintBtn", true, false);
  }
  // The commands that make, archive or restore a base need the editing mode and no teacher entry.
  // The separators N16 and N12 go with them, otherwise lines would be left standing with nothing
  // between.
  const bool chef = E.Edition == 1 && !E.EntreeEnseignant;
  for (const char* n : {"Nouvellebase1", "ConstruireBaseDepuisVek1", "CmdConstruireDepuisGEP1",
                        "ArchiverEtcompacterUnebaseDeb", "RecuprerUneBaseCompacteeDeb"})
    Fixer(R, n, chef, chef);
  Fixer(R, "N16", chef, true);
  Fixer(R, "N12", chef, true);
}

// Visibility follows the editing mode for most commands, and activity then narrows it by user, so
// a command can be seen greyed. With Professeur at 1, for example, the import and the making of a
// teacher's base are shown but inactive.
void EtatsMenuFichier(const EtatProgramme& E, EtatsElements& R) {
  const bool ed = E.Edition == 1, chef = E.Professeur == 0, enseignant = E.Professeur > 1;
  const bool impression = CalculerImpressionPossible(E);
  if (E.Charge) {
    Fixer(R, "SaveBtn", ed, E.Modifie);
    Fixer(R, "PrintBtn", E.Droits[4] != 0, impression);
  }
  for (const char* n : {"CmdNouvelleBase", "CmdEnregistrer", "CmdEnregistrerSous", "CmdChangerMotDePasse",
                        "ArchiverEtCompacterUneBase", "RecuprerUneBaseCompactee"})
    Fixer(R, n, ed, ed);
  for (const char* n : {"Trait1Fichier", "Trait2Fichier", "Trait3Fichier", "N7"}) Fixer(R, n, ed, true);
  Fixer(R, "CmdImpressionContexte", E.Droits[4] != 0, E.Droits[4] != 0 && impression);
  Fixer(R, "Trait5Fichier", E.Droits[4] != 0, true);
  for (const char* n : {"CmdCreerDepuisVEK", "CmdConstruireDepuisGEP", "CmdImporterAbsencesGEP", "CmdImporterElevesGEP"})
    Fixer(R, n, ed, ed && chef);
  Fixer(R, "CmdImporterASCII", ed, ed && E.Professeur < 2);
  Fixer(R, "CmdImporterCopieProf", ed, ed && E.Professeur != 1);
  // Active for a Professeur above 1, who makes his own copy, or for Professeur 0 with list 2
  // docked and something selected there, which says whose copies to make.
  Fixer(R, "CmdGenererCopieProf", ed, ed && (enseignant || (chef && E.Liste == 2 && E.SelectionNonVide)));
  R["CmdChangerMotDePasse"].Legende = E.AucunMotDePasse
                                          ? Traduire("EcnMenusDefinirMdP", Utf8("Définir un mot de passe..."))
                                          : Traduire("EcnMenusChangerMdP", Utf8("Modifier le mot de passe..."));
  if (E.Charge && enseignant) {
    R["CmdImporterCopieProf"].Legende = Utf8("Importer la base de ") + E.LibelleProfesseur + Utf8("...");
    R["CmdGenererCopieProf"].Legende = Utf8("Générer la base de ") + E.LibelleProfesseur;
  } else {
    // The general captions must be written back explicitly: Appliquer ignores an empty caption, so
    // without this branch the name of the last teacher would stay in the menu.
    R["CmdImporterCopieProf"].Legende = Utf8("Importer une base professeur ...");
    R["CmdGenererCopieProf"].Legende = Utf8("Générer une base professeur");
  }
}

// Each command has two conditions: the area and list that show it, then a selection that enables
// it. With list 3 in area 1 and Professeur 0 in editing mode, level, marking, main teacher,
// bulletin and council date all show; in area 2 the same list keeps only level and main teacher.
void EtatsMenuEditer(const EtatProgramme& E, EtatsElements& R) {
  const bool ed = E.Edition == 1, chef = E.Professeur == 0;
  const bool actif = E.Liste != 0 && E.NombreSelection > 0, droit = ed && chef;
  const int o = E.Onglet, l = E.Liste;
  Fixer(R, "Editer1", ed, ed && (l != 0 || o == 2));
  Fixer(R, "CmdSupprimerSelection", l != 0, droit && actif);
  // Greyed once the whole list is selected. An empty list does not count as fully selected, so the
  // command stays active there.
  Fixer(R, "CmdToutSelectionner", l != 0, l != 0 && !E.Ecrans.TousSelectionnes);
  const bool equivalence = l == 1 && droit;
  Fixer(R, "CmdAffecterMetaMatiere", equivalence, equivalence && actif);
  Fixer(R, "Affecterunecouleur1", equivalence, equivalence && actif);
  const bool niveau = o != 3 && o != 5 && l == 3 && droit;
  Fixer(R, "CmdAffecterNiveau", niveau, niveau && actif);
  const bool notation = (o == 1 || o == 3) && l == 3 && droit;
  Fixer(R, "CmdAffecterLaNotation", notation, notation && actif);
  Fixer(R, "CmdAffecterProfPrincipal", o != 3 && o != 4 && niveau, niveau && actif);
  const bool bulletin = chef && ((o == 1 && l == 3) || o == 5);
  Fixer(R, "CmdAffecterlebulletin", bulletin, bulletin && actif);
  const bool date = chef && o == 1 && l == 3;
  Fixer(R, "CmdAffecterDateConseil", date, date && actif);
  const bool civilite = (o == 1 || o == 4) && l == 2 && droit;
  Fixer(R, "CmdAffecterLaCivilite", civilite, civilite && actif);
  Fixer(R, "Trait1Editer", equivalence || niveau || notation || civilite || bulletin, true);
  Fixer(R, "Trait2Editer", l == 2, true);
  Fixer(R, "CmdInitialiserMotDePasse", l == 2, l == 2 && E.SelectionNonVide);
  const bool services = o == 2 && l != 5;
  Fixer(R, "CmdSupprimerSelectionServices", services, E.Ecrans.ServicesSelectionnes);
  Fixer(R, "CmdRegrouperMatieresSelection", services, E.Ecrans.ServicesSelectionnes);
  // This line parts the service commands from what stands above them, so it needs both: the
  // service commands themselves, and at least one of the assignment commands or the password
  // command of list 2.
  Fixer(R, "Trait3Editer", services && (equivalence || niveau || notation || civilite || bulletin || l == 2), true);
}

// The menu serves two cases: Professeur 0 on one of the lists 2 to 4, and the assignment list on
// screen. In the second the definition command replaces the team and equivalence commands, and
// extracting everything stays possible without a selection.
void EtatsMenuExtraire(const EtatProgramme& E, EtatsElements& R) {
  const bool chef = E.Professeur == 0, devoirs = E.Ecrans.ListeDevoirsAffichee;
  const bool droit = chef && (E.Liste == 2 || E.Liste == 3 || E.Liste == 4);
  Fixer(R, "MenuExtraction", chef, droit || devoirs);
  Fixer(R, "CmdDefinirExtraction", devoirs, devoirs);
  Fixer(R, "Trait3Extraction", devoirs, true);
  Fixer(R, "CmdToutExtraire", true, droit || devoirs);
  Fixer(R, "CmdExtraireSelection", true, droit && E.SelectionNonVide);
  Fixer(R, "CmdEnleverSelection", true, droit && E.SelectionNonVide);
  Fixer(R, "Trait2Extraction", !devoirs, true);
  // As droit admits only lists 2, 3 and 4, excluding 2 leaves 3 and 4 for the teaching team; the
  // equivalence command below takes list 2 alone.
  Fixer(R, "CmdExtraireEquipePeda", !devoirs, droit && E.SelectionNonVide && !devoirs && E.Liste != 2);
  Fixer(R, "CmdExtraireParMetaMatiere", !devoirs, droit && !devoirs && E.Liste == 2);
}

// Several names here receive only a check mark, so they take their visibility and activity from
// the defaults of EtatElement. That holds for "MenuAfficherDonneesProfesseurs" as well, whose real
// activity comes from EtatsMenuAfficherProfesseurs: when the two rules are applied one by one,
// that one has to come second.
void EtatsMenuAfficher(const EtatProgramme& E, EtatsElements& R) {
  const bool ed = E.Edition == 1, chef = E.Professeur == 0, enseignant = E.Professeur > 1;
  const bool d0 = E.Droits[0] != 0, d2 = E.Droits[2] != 0, d3 = E.Droits[3] != 0;
  Fixer(R, "MenuAfficherDonneesElevesFiche", d0, d0);
  for (const char* n : {"MenuAfficherServicesParProfesseurs", "MenuAfficherNotesSaisieProf", "MenuAfficherResultatsProfesseurs"})
    Fixer(R, n, chef, chef);
  for (const char* n : {"MenuAfficherNotesReleveNotes", "MenuAfficherResultatsSimulations"})
    Fixer(R, n, E.Professeur != 1, chef || (enseignant && E.ProfPrincipal));
  Fixer(R, "MenuAfficherResultatsEcartis", chef && d2, chef && d2 && !E.MasquerOngletEcartis);
  const bool bulletins = d3 && E.Professeur != 1;
  Fixer(R, "N6", bulletins, true);
  Fixer(R, "MenuAfficherBulletins", bulletins, bulletins);
  Fixer(R, "MenuAfficherBulletinsMaquettes", ed && chef, ed && chef);
  Fixer(R, "MenuAfficherBulletinsPersonnalisation", ed && chef, ed && chef);
  const bool parEleve = d3 && (chef || (enseignant && E.ProfPrincipal));
  Fixer(R, "MenuAfficherBulletinsBulletins", parEleve, parEleve);
  R["MenuAfficherBulletinsBulletins"].Legende = enseignant ? Utf8("    Bulletins par élève") : Utf8("    Saisie par élève");
  Fixer(R, "MenuAfficherSaisieAppreciations", ed && enseignant, ed && enseignant);
  // The position in each row is the page number counted from 0, so the order must stay that of the
  // area's pages: a last page of 2 in area 1 checks the third name. Row 0 is empty because areas
  // start at 1. An item left out of the table, such as the marks statements, gets no check from
  // here.
  static const std::array<std::vector<const char*>, 6> coches = {{
      {},
      {"MenuAfficherDonneesMatieres", "MenuAfficherDonneesProfesseurs", "MenuAfficherDonneesClasses",
       "MenuAfficherDonneesGroupes", "MenuAfficherDonneesEleves"},
      {"MenuAfficherServicesTousLesServices", "MenuAfficherServicesParProfesseurs", "MenuAfficherServicesParClasses",
       "MenuAfficherServicesParGoupes"},
      {"MenuAfficherNotesSaisieProf", "MenuAfficherNotesSaisieClasse", "MenuAfficherNotesSaisieGroupe"},
      {"MenuAfficherResultatsProfesseurs", "MenuAfficherResultatsClasses", "MenuAfficherResultatsSimulations",
       "MenuAfficherResultatsEcartis"},
      {"MenuAfficherBulletinsMaquettes", "MenuAfficherBulletinsPersonnalisation", "MenuAfficherBulletinsBulletins",
       "MenuAfficherSaisieAppreciations"},
  }};
  for (int o = 1; o <= 5; ++o)
    for (std::size_t i = 0; i < coches[o].size(); ++i)
      R[coches[o][i]].Coche = E.DernierSousOnglet[o] == static_cast<int32_t>(i);
}

// Applied from a map of its own after EtatsMenuAfficher, this corrects the activity that the other
// rule leaves at its default. The check mark is the same in both: page 1 of area 1, counted from
// 0.
void EtatsMenuAfficherProfesseurs(const EtatProgramme& E, EtatsElements& R) {
  Fixer(R, "MenuAfficherDonneesProfesseurs", true, E.Professeur == 0);
  R["MenuAfficherDonneesProfesseurs"].Coche = E.DernierSousOnglet[1] == 1;
}

// Outside the editing mode the calendar command stays visible while the other commands named here
// are hidden. The consultation modes command and its separator are hidden whatever the state.
void EtatsMenuParametres(const EtatProgramme& E, EtatsElements& R) {
  const bool ed = E.Edition == 1, chef = E.Professeur == 0;
  for (const char* n : {"CmdGeneralites", "CmdCloturerPeriode", "CmdEditionNiveaux"}) Fixer(R, n, ed, ed && chef);
  Fixer(R, "CmdCalendrier", true, chef);
  for (const char* n : {"CmdEditionMetaMatieres", "CmdAutorisations"}) Fixer(R, n, ed, ed && E.Professeur < 2);
  Fixer(R, "Trait1Parametres", ed, true);
  Fixer(R, "CmdPreferences", ed, ed);
  Fixer(R, "CmdModeConsult", false, false);
  Fixer(R, "TraitModeConsult", false, false);
}

// Gathers the eight rules in one map. Where two of them write the same name they either set
// different fields or the same value, so here the order of the calls does not affect the result.
EtatsElements CalculerEtatsMenus(const EtatProgramme& E) {
  EtatsElements r;
  EtatsBarreOutils(E, r);
  EtatsMenuDebut(E, r);
  EtatsMenuFichier(E, r);
  EtatsMenuEditer(E, r);
  EtatsMenuExtraire(E, r);
  EtatsMenuAfficher(E, r);
  EtatsMenuAfficherProfesseurs(E, r);
  EtatsMenuParametres(E, r);
  return r;
}

// Takes the whole state at one moment, so the rules decide from E alone and do not read the
// globals themselves. Something new that a rule depends on has to be copied here as well, or the
// rule sees the default value.
EtatProgramme EtatProgrammeCourant() {
  EtatProgramme e;
  e.Charge = FichierKAL.Charge();
  e.Modifie = FichierKAL.Modifie();
  e.Edition = ModeProgramme.Octets[1];
  e.Professeur = ProfesseurCourant;
  e.ProfPrincipal = EstProfesseurPrincipal;
  e.EntreeEnseignant = EntreeEnseignant;
  e.AucunMotDePasse = AucunMotDePasse;
  e.SauvegardeActive = SauvegardeAutoActive;
  e.Onglet = OngletCourant;
  e.Liste = ListeRessourceCourante;
  // The descriptors are indexed only up to 5; for another list number the selection count keeps
  // its default.
  if (e.Liste <= 5) e.NombreSelection = static_cast<int32_t>(DescripteursListesRessources[e.Liste].Selection.Nombre);
  e.SelectionNonVide = SelectionNonVide;
  e.MasquerOngletEcartis = MasquerEcartis;
  e.ImpressionBulletinsAutorisee = AutoriserImprBulletin != 0;
  static_assert(sizeof(DroitsConsultation) == 9);
  // Droits[i] in the rules is byte i of DroitsConsultation. The assertion stops the build if that
  // structure changes size, since the indexes written in the rules would then point at other
  // rights.
  std::memcpy(e.Droits.data(), &DroitsConsultation, e.Droits.size());
  for (int o = 1; o <= 5; ++o) e.DernierSousOnglet[o] = DescripteursOnglets[o].DernierSousOnglet;
  e.Ecrans.ListeDevoirsAffichee = InterfaceEcrans().ListeDevoirsAffichee();
  // Every data row of the current resource list selected.
  if (e.Liste >= 1 && e.Liste <= 5)
    if (const auto* l = qobject_cast<const TVekSortedStringList*>(DescripteursListesRessources[e.Liste].Liste)) {
      // The fixed rows are headers and cannot be selected: a grid of 31 rows with 1 fixed counts
      // as fully selected from 30. A list with headers alone gives 0 and does not count.
      const int32_t lignes = l->Liste()->RowCount() - l->Liste()->FixedRows();
      e.Ecrans.TousSelectionnes = lignes > 0 && static_cast<int32_t>(l->NombreLignesSelectionnees()) >= lignes;
    }
  // Read only for a Professeur above 1 with a base loaded, the one case in which EtatsMenuFichier
  // puts the name in its captions.
  if (e.Charge && e.Professeur > 1) LibelleProfesseurParId(ProfesseurCourant, true, false, e.LibelleProfesseur);
  // Called last on the structure that already holds the assignment list flag and the full
  // selection flag, so anything it writes to those two replaces what was found above.
  InterfaceEcrans().LireEtatEcrans(e.Ecrans);
  return e;
}

// ---- The form ----

namespace {
// Commands whose screens or operations do not exist yet: always greyed.
QSet<QString> NonConstruits;

// Borrowed, not owned: it is only stored and called, and the installer keeps it alive or puts null
// back before destroying it.
TInterfaceImpression* ImpressionInstallee = nullptr;

// The print command and its button exist once the printing is installed.
bool Construit(const QString& Nom) {
  // Read at each refresh and not once at creation, so the print command wakes or greys at the
  // refresh that follows FixerInterfaceImpression, with no further call.
  if (Nom == QLatin1String("CmdImpressionContexte") || Nom == QLatin1String("PrintBtn"))
    return ImpressionInstallee != nullptr;
  return !NonConstruits.contains(Nom);
}
}  // namespace

void FixerInterfaceImpression(TInterfaceImpression* Interface) { ImpressionInstallee = Interface; }
TInterfaceImpression* InterfaceImpression() { return ImpressionInstallee; }

// Answers for menu actions only. A tool bar button such as "SaveBtn" is not in Elements and gives
// false even when it works.
bool TFicheMenus::CommandeConstruite(const QString& Nom) const { return Elements.contains(Nom) && Construit(Nom); }

// The screen state is read afresh at the click, because the last refresh may be older than the
// view now displayed. Class graphs in the results area have a print path of their own; everything
// else goes through the general one.
void TFicheMenus::CmdImpressionContexteClick(QObject*) {
  TInterfaceImpression* i = ImpressionInstallee;
  if (i == nullptr) return;
  EtatEcrans e;
  InterfaceEcrans().LireEtatEcrans(e);
  if (OngletCourant == OngletResultats && e.ResultatsClassesGraphes)
    i->AfficherImpressionGraphe();
  else
    i->ImprimerAffichage();
}

// The order matters: the tool bar must exist before it is docked, and Elements must be filled
// before the recent bases are written into it. The timer gets a first interval of 1,800,000 ms, or
// 30 minutes, but is not started here; AppliquerSauvegardeAuto sets the chosen interval and starts
// it.
TFicheMenus::TFicheMenus(QWidget* Parent) : QWidget(Parent) {
  setObjectName("FicheMenus");
  TimerSauvegarde = new QTimer(this);
  TimerSauvegarde->setInterval(1800000);
  connect(TimerSauvegarde, &QTimer::timeout, this, [this] { SauvegarderBase(); });
  CreerMenus();
  CreerBarreOutils();
  // Its creation gives the main window the start menu and docks the tool bar into it.
  if (EcranPrincipal != nullptr) {
    // Moving a widget to another parent hides it in Qt, hence the explicit show afterwards. The
    // alignment is fixed before the client area is laid out again, so that the layout already
    // counts the bar.
    SpeedPanel->setParent(EcranPrincipal->ZoneClient);
    FixerAlign(SpeedPanel, alTop);
    SpeedPanel->show();
    EcranPrincipal->FixerMenu(MenuDebut);
    EcranPrincipal->RealignerZoneClient();
  }
  MettreAJourBasesRecentes();
}

// Turns the three tables into menus and actions with one walk each, and files every action under
// its name for Appliquer. A menu or sub-menu is filed through its menuAction, so the rules can
// hide or grey it like any item.
void TFicheMenus::CreerMenus() {
  Elements.reserve(static_cast<qsizetype>(std::size(DefinitionsCharge) + std::size(DefinitionsDebut) + std::size(DefinitionsPopup)));
  auto construire = [this](const DefinitionElement* Debut, const DefinitionElement* Fin, QList<QMenu*>* Barre) {
    QHash<QString, QMenu*> menus;
    for (const DefinitionElement* d = Debut; d != Fin; ++d) {
      const QString nom = QString::fromLatin1(d->Nom);
      QAction* a = nullptr;
      if (d->Genre == 'M' || d->Genre == 'S') {
        auto* m = new QMenu(Utf8(d->Legende), this);
        m->setObjectName(nom);
        menus.insert(nom, m);
        a = m->menuAction();
        if (d->Genre == 'M')
          Barre->append(m);
        else
          menus.value(QString::fromLatin1(d->Parent))->addMenu(m);
      } else {
        QMenu* parent = menus.value(QString::fromLatin1(d->Parent));
        // Made for the popup's rows, whose parent is in no table. An item with a misspelt parent
        // would land in the popup as well, without any error; a sub-menu has no such fallback and
        // must name a parent already built.
        if (parent == nullptr) parent = PopupReouvrir;
        a = d->Genre == '-' ? parent->addSeparator() : parent->addAction(Utf8(d->Legende));
        // The keys of the table are written in the portable form: no translation to read them.
        if (d->Raccourci[0] != '\0')
          a->setShortcut(QKeySequence(QString::fromLatin1(d->Raccourci), QKeySequence::PortableText));
        // An item without a tag reads 0 as well.
        if (d->Tag != 0) a->setProperty("Tag", d->Tag);
        if (d->Genre == 'I') {
          if (d->Commande == nullptr) {
            NonConstruits.insert(nom);
          } else {
            H h = d->Commande;
            // The handler is wrapped because the command may wait for an entry to end. The action
            // is then held through a QPointer, and a command whose action has been destroyed in
            // the meantime is dropped. The handler gets the action itself, from which it reads the
            // tag or the name.
            connect(a, &QAction::triggered, this, [this, a, h] {
              ExecuterApresEdition([this, a = QPointer<QAction>(a), h] {
                if (a) (this->*h)(a);
              });
            });
          }
        }
      }
      a->setObjectName(nom);
      Elements.insert(nom, a);
    }
  };
  // Must exist before the tables are walked, since the lambda falls back on it for rows without a
  // known parent.
  PopupReouvrir = new QMenu(this);
  PopupReouvrir->setObjectName("PopupReouvrir");
  construire(std::begin(DefinitionsCharge), std::end(DefinitionsCharge), &MenuCharge);
  construire(std::begin(DefinitionsDebut), std::end(DefinitionsDebut), &MenuDebut);
  construire(std::begin(DefinitionsPopup), std::end(DefinitionsPopup), nullptr);
  // The key is the save command's; the item only shows it.
  Elements.value("CmdDefinirExtraction")->setText(Utf8("Définir une extraction\tCtrl+E"));
  const QString rouvrir = Traduire("EcnMenusReouvrirUneBase", Utf8("Rouvrir une base"));
  Elements.value("ReouvrirUneBaseDebut")->setText(rouvrir);
  Elements.value("ReouvrirUneBase")->setText(rouvrir);
  // Gives the right look before the first refresh; from then on Appliquer combines the same test
  // with the rules at each pass.
  for (auto e = Elements.cbegin(); e != Elements.cend(); ++e)
    if (!Construit(e.key())) e.value()->setEnabled(false);
}

namespace {

// The tool bar's glyphs, drawn on the buttons' transparent colour without smoothing (a blended
// edge would not be transparent).
QImage ToileGlyphe(int Largeur, int Hauteur) {
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  image.fill(CouleurQt(clOlive));
  return image;
}

// Gives one picture per button name. A name it does not know gets the bare 16 by 16 canvas, which
// is all transparent colour and so shows as a button without a glyph.
QImage DessinerGlyphe(const QString& Nom) {
  const QColor Encre(Qt::black), Marine = CouleurQt(clNavy);
  if (Nom == QLatin1String("ReouvreBtn")) {
    QImage image = ToileGlyphe(7, 4);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Encre);
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(7, 0), QPoint(3, 4)}));
    return image;
  }
  if (Nom == QLatin1String("BtnDesactiverSauvegardeAutomatique") ||
      Nom == QLatin1String("BtnActiverSauvegardeAutomatique")) {
    QImage image = ToileGlyphe(8, 8);
    QPainter p(&image);
    p.setPen(Encre);
    if (Nom == QLatin1String("BtnDesactiverSauvegardeAutomatique")) {
      p.setBrush(QColor(200, 0, 0));
      // With a one-pixel pen the outline falls one pixel beyond the given size, so a 7 by 7
      // rectangle covers the whole 8 by 8 canvas. The larger glyphs count in the same way: 13 from
      // 1 reaches pixel 14.
      p.drawRect(0, 0, 7, 7);
    } else {
      p.setBrush(QColor(0, 160, 0));
      p.drawPolygon(QPolygon({QPoint(1, 0), QPoint(7, 4), QPoint(1, 7)}));
    }
    return image;
  }
  QImage image = ToileGlyphe(16, 16);
  QPainter p(&image);
  p.setPen(Encre);
  if (Nom == QLatin1String("OpenBtn")) {
    // An open folder.
    p.setBrush(QColor(255, 220, 90));
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(13, 5), QPoint(13, 13), QPoint(1, 13)}));
    p.setBrush(QColor(240, 190, 40));
    p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 13), QPoint(1, 13)}));
  } else if (Nom == QLatin1String("RechercheBtn")) {
    // A magnifying glass.
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(1, 1, 9, 9);
    p.setPen(QPen(Encre, 3));
    p.drawLine(10, 10, 14, 14);
  } else if (Nom == QLatin1String("SaveBtn")) {
    // A diskette.
    p.setBrush(Marine);
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(3, 9, 9, 5);
  } else if (Nom == QLatin1String("PrintBtn")) {
    // A printer with its sheet.
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 6);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 6, 13, 6);
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 4);
    p.setPen(QColor(0, 160, 0));
    p.drawPoint(12, 8);
  } else if (Nom == QLatin1String("ExitBtn")) {
    // A door left open and an arrow going out.
    p.setBrush(QColor(160, 100, 40));
    p.drawRect(2, 1, 8, 13);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(6, 8, 13, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawPolygon(QPolygon({QPoint(11, 4), QPoint(15, 8), QPoint(11, 12)}));
  }
  return image;
}

// The glyphs, drawn once, by the first thread that asks.
QImage GlypheBarreOutils(const QString& Nom) {
  // The first call draws the eight glyphs; later calls only read the finished map. A name missing
  // from this list still works, but is drawn again at each call, so a new button belongs in it.
  static const std::map<QString, QImage> Glyphes = [] {
    std::map<QString, QImage> g;
    for (const char* n : {"OpenBtn", "ReouvreBtn", "RechercheBtn", "SaveBtn", "PrintBtn", "ExitBtn",
                          "BtnDesactiverSauvegardeAutomatique", "BtnActiverSauvegardeAutomatique"})
      g.emplace(QString::fromLatin1(n), DessinerGlyphe(QString::fromLatin1(n)));
    return g;
  }();
  const auto g = Glyphes.find(Nom);
  return g != Glyphes.end() ? g->second : DessinerGlyphe(Nom);
}

const char* const LegendesAffichage[] = {"", "RESSOURCES", "SERVICES", "NOTES", "RESULTATS", "BULLETINS"};

// The widths hold only for the font and resolution stored beside them; whoever reuses them
// compares both first. Entry 0 stays 0, as areas count from 1.
struct MesureLegendes {
  QFont Police;
  int Dpi = 0;
  std::array<int, 6> Largeurs{};
};

// Measures against an image of the given resolution instead of a widget, which lets the work be
// done before the tool bar exists.
MesureLegendes MesurerLegendes(const QFont& Police, int Dpi) {
  MesureLegendes m{Police, Dpi, {}};
  const QImage support = SupportMesure(Dpi);
  const QFontMetrics mesure(Police, &support);
  for (std::size_t i = 1; i < m.Largeurs.size(); ++i)
    m.Largeurs[i] = mesure.horizontalAdvance(QString::fromLatin1(LegendesAffichage[i]));
  return m;
}

// The area captions at the application's font, the buttons' font until the tool bar docks:
// measured once, by the first thread that asks.
const MesureLegendes& LegendesPoliceApplication(int Dpi) {
  // Only the first call's Dpi counts: a later call with another value gets the measures of the
  // first. The stored Dpi is there for the caller to notice it, as LargeursLegendes does.
  static const MesureLegendes m = MesurerLegendes(QApplication::font(), Dpi);
  return m;
}

// Reuses the measures taken ahead when the panel has that very font and resolution, and measures
// again otherwise. A result made ahead can therefore save time but not give a wrong width.
std::array<int, 6> LargeursLegendes(const QWidget* Panneau) {
  const QFont police = Panneau->font();
  const int dpi = Panneau->logicalDpiY();
  const MesureLegendes& m = LegendesPoliceApplication(dpi);
  return police == m.Police && dpi == m.Dpi ? m.Largeurs : MesurerLegendes(police, dpi).Largeurs;
}

// The position is the stored setting: 0 is 5 minutes, each step adds 5, and 11 is the hour.
// AppliquerSauvegardeAuto limits the setting to 11 for this reason, so a longer list needs that
// limit changed too.
const QStringList& TextesIntervalles() {
  static const QStringList Textes{QStringLiteral("05 mn"), QStringLiteral("10 mn"), QStringLiteral("15 mn"),
                                  QStringLiteral("20 mn"), QStringLiteral("25 mn"), QStringLiteral("30 mn"),
                                  QStringLiteral("35 mn"), QStringLiteral("40 mn"), QStringLiteral("45 mn"),
                                  QStringLiteral("50 mn"), QStringLiteral("55 mn"), QStringLiteral("1h")};
  return Textes;
}

QFont PoliceIntervalles() { return PolicePixels(QStringLiteral("Arial"), -9, true); }

// The interval box's texts as the box measures them for its size: the widest one and the line
// height. Measured once, by the first thread that asks.
struct MesureIntervalles {
  QFont Police;
  int Dpi = 0;
  int Largeur = 0;
  int Hauteur = 0;
};

// As with the captions, the value of the first call is kept for good, and LargeurSouhaitee checks
// the stored resolution before relying on it.
const MesureIntervalles& IntervallesPoliceBarre(int Dpi) {
  static const MesureIntervalles m = [Dpi] {
    MesureIntervalles r{PoliceIntervalles(), Dpi};
    const QImage support = SupportMesure(Dpi);
    const QFontMetrics mesure(r.Police, &support);
    for (const QString& t : TextesIntervalles()) r.Largeur = std::max(r.Largeur, mesure.horizontalAdvance(t));
    r.Hauteur = qCeil(QFontMetricsF(mesure).height());
    return r;
  }();
  return m;
}

// The autosave interval box. On a change of its font Qt builds the box's list (a window of its
// own) to pass the font on; the list takes the box's font anyway when it is built, so the font is
// set here without it, and the list waits for the first opening.
class TComboIntervalle : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // setFont sends the font change event before it returns, so the flag is up exactly while
  // changeEvent handles it. Once it is down, a later font change takes the box's ordinary path and
  // does build the list.
  void FixerPolice(const QFont& Police) {
    SansListe = true;
    setFont(Police);
    SansListe = false;
  }
  // The width its size hint asks for, from its texts' measures when they were taken ahead at its
  // font and resolution, as the box itself adds the style's frame and arrow to them.
  int LargeurSouhaitee() const {
    const int dpi = logicalDpiY();
    const MesureIntervalles& m = IntervallesPoliceBarre(dpi);
    // The measures serve only if resolution, font and texts, in the same order, are those they
    // were taken with. Otherwise the box works out its own hint, which is slower but correct for
    // any content.
    if (m.Dpi != dpi || !(m.Police == font()) || !(Textes() == TextesIntervalles())) return sizeHint().width();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The text height is taken as at least 14 and then 2 are added, so a measured 11 becomes 16.
    // Only the width is returned; the height matters to the extent that a style looks at it.
    const QSize texte(m.Largeur, std::max(m.Hauteur, 14) + 2);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, texte, this).width();
  }

 protected:
  void changeEvent(QEvent* Evenement) override {
    if (SansListe && Evenement->type() == QEvent::FontChange)
      QWidget::changeEvent(Evenement);
    else
      QComboBox::changeEvent(Evenement);
  }

 private:
  // Its items' texts; none when an item has an icon, which the measures leave out.
  QStringList Textes() const {
    QStringList t;
    for (int i = 0; i < count(); ++i) {
      // The empty list cannot equal the measured texts, so a single icon is enough to send
      // LargeurSouhaitee back to the full size hint.
      if (!itemIcon(i).isNull()) return {};
      t.push_back(itemText(i));
    }
    return t;
  }

  bool SansListe = false;
};

}  // namespace

// Lays out the bar in fixed pixels: the commands in the first 163, then the automatic save buttons
// and the picture, and the area buttons in a panel held against the right edge. The object names
// are those that the rules write, so Controle can find each widget.
void TFicheMenus::CreerBarreOutils() {
  SpeedPanel = new TVekPanel(this);
  SpeedPanel->setObjectName("SpeedPanel");
  SpeedPanel->setFixedHeight(33);
  PanelCommandes = new TVekPanel(SpeedPanel);
  PanelCommandes->setObjectName("PanelCommandes");
  PanelCommandes->setGeometry(0, 0, 163, 33);
  auto bouton = [](QWidget* Parent, const char* Nom, int Gauche, int Haut, int Largeur, int Hauteur, const QString& Aide) {
    auto* b = new TVekSpeedButton(Parent);
    b->setObjectName(QString::fromLatin1(Nom));
    b->setGeometry(Gauche, Haut, Largeur, Hauteur);
    b->setToolTip(Aide);
    return b;
  };
  // Gives a button the same treatment as a menu item: the command waits for a running entry, and
  // is dropped if the button has been destroyed by then.
  auto garde = [this](void (TFicheMenus::*h)(QObject*)) {
    return [this, h](TVekSpeedButton* b) {
      ExecuterApresEdition([this, h, b = QPointer<TVekSpeedButton>(b)] {
        if (b) (this->*h)(b);
      });
    };
  };
  OpenBtn = bouton(PanelCommandes, "OpenBtn", 3, 4, 25, 25, Traduire("EcnMenusOpenBtn", Utf8("Ouvrir")));
  OpenBtn->OnClick = garde(&TFicheMenus::CmdChargerBaseClick);
  ReouvreBtn = bouton(PanelCommandes, "ReouvreBtn", 27, 4, 15, 25, Traduire("EcnMenusReouvreBtn", Utf8("Rouvrir")));
  ReouvreBtn->OnClick = garde(&TFicheMenus::ReouvreBtnClick);
  RechercheBtn = bouton(PanelCommandes, "RechercheBtn", 51, 4, 25, 25,
                        Traduire("EcnMenusRechercheBtn", Utf8("Recherche automatique")));
  RechercheBtn->OnClick = garde(&TFicheMenus::RechercherunebaseClick);
  SaveBtn = bouton(PanelCommandes, "SaveBtn", 76, 4, 25, 25, Traduire("EcnMenusSaveBtn", Utf8("Enregistrer")));
  SaveBtn->OnClick = garde(&TFicheMenus::CmdEnregistrerClick);
  SaveBtn->setEnabled(false);
  PrintBtn = bouton(PanelCommandes, "PrintBtn", 102, 4, 25, 25, Traduire("EcnMenusRechercheBtn", Utf8("Imprimer")));
  PrintBtn->OnClick = garde(&TFicheMenus::CmdImpressionContexteClick);
  PrintBtn->setEnabled(false);
  ExitBtn = bouton(PanelCommandes, "ExitBtn", 135, 4, 25, 25, Utf8("Quitter"));
  ExitBtn->OnClick = garde(&TFicheMenus::CmdQuitterClick);
  for (TVekSpeedButton* b : {OpenBtn, ReouvreBtn, RechercheBtn, SaveBtn, PrintBtn, ExitBtn}) {
    b->SetFlat(true);
    b->SetGlyph(GlypheBarreOutils(b->objectName()));
  }

  BtnDesactiverSauvegardeAutomatique =
      bouton(SpeedPanel, "BtnDesactiverSauvegardeAutomatique", 174, 3, 14, 14,
             Traduire("EcnMenusHintDesactiverSauvegarde", Utf8("Désactiver la sauvegarde automatique")));
  BtnDesactiverSauvegardeAutomatique->setProperty("Tag", 0);
  BtnActiverSauvegardeAutomatique = bouton(SpeedPanel, "BtnActiverSauvegardeAutomatique", 190, 3, 14, 14,
                                           Traduire("EcnMenusHintActiverSauvegarde", Utf8("Activer la sauvegarde automatique")));
  BtnActiverSauvegardeAutomatique->setProperty("Tag", 1);
  for (TVekSpeedButton* b : {BtnDesactiverSauvegardeAutomatique, BtnActiverSauvegardeAutomatique}) {
    b->SetGroupIndex(2);
    // These two are not wrapped in garde and act at once, even during an entry. They only switch
    // the flag and the timer, and SauvegarderBase looks for a running entry itself.
    b->OnClick = [this](TVekSpeedButton* s) { BtnActiverDesactiverSauvegardeClick(s); };
    b->SetGlyph(GlypheBarreOutils(b->objectName()));
  }
  auto* combo = new TComboIntervalle(SpeedPanel);
  ComboIntervalle = combo;
  ComboIntervalle->setObjectName("ComboIntervalle");
  ComboIntervalle->setGeometry(205, 3, 43, 14);
  ComboIntervalle->setMaxVisibleItems(12);
  combo->FixerPolice(PoliceIntervalles());
  ComboIntervalle->setToolTip(Traduire("EcnMenusComboIntervalle.Hint", Utf8("Intervalle de sauvegarde automatique")));
  // The items go in before the width is asked for, because LargeurSouhaitee compares them with the
  // measured texts and an empty box would fail that test.
  ComboIntervalle->addItems(TextesIntervalles());
  // Wide enough for its longest item and the arrow at the current font.
  ComboIntervalle->resize(std::max(43, combo->LargeurSouhaitee()), 14);
  // Filling the box has made its first item current. It is cleared before the signal is connected,
  // so building the bar does not write an interval over the stored setting. The test on i in the
  // handler ignores later resets to -1 as well.
  ComboIntervalle->setCurrentIndex(-1);
  ComboIntervalle->hide();
  connect(ComboIntervalle, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) ComboIntervalleChange(i);
  });
  auto* image = new TVekPanel(SpeedPanel);
  image->setObjectName("VersionVekImg");
  image->setGeometry(174, 18, 56, 12);
  image->setToolTip(Utf8("A propos ..."));
  image->setAutoFillBackground(true);
  QPalette pal = image->palette();
  // The brush repeats its picture over the panel, so the panel has to keep the picture's 56 by 12
  // pixels to show it exactly once.
  pal.setBrush(QPalette::Window, QPixmap::fromImage(BandeEskolan()));
  image->setPalette(pal);
  // The click on this picture arrives in eventFilter, which knows the panel by its object name.
  image->installEventFilter(this);

  PanelDonnees = new TVekPanel(SpeedPanel);
  PanelDonnees->setObjectName("PanelDonnees");
  static const char* const noms[] = {"", "BtnAffDonnees", "BtnAffServices", "BtnAffNotes", "BtnAffResultats", "BtnAffBulletins"};
  const std::array<int, 6> largeursLegendes = LargeursLegendes(PanelDonnees);
  int gaucheBouton = 9;
  for (int i = 1; i <= 5; ++i) {
    // At least as wide as the caption at the button's font.
    const QString legende = QString::fromLatin1(LegendesAffichage[i]);
    // Five pixels are left on each side of the caption, with 69 as the least width: a caption of
    // 50 gives 69 and one of 70 gives 80. Each button then starts where the one before it ends.
    const int largeurBouton = std::max(69, largeursLegendes[static_cast<std::size_t>(i)] + 10);
    TVekSpeedButton* b = bouton(PanelDonnees, noms[i], gaucheBouton, 3, largeurBouton, 27, QString());
    gaucheBouton += largeurBouton;
    b->SetCaption(legende);
    b->SetFlat(true);
    // Group 1 makes the area buttons exclusive, and Appliquer presses the one that matches the
    // current area. Group 2 above does the same for the automatic save pair.
    b->SetGroupIndex(1);
    b->SetLayout(blGlyphTop);
    b->setProperty("Tag", i);
    b->setEnabled(false);
    b->OnClick = garde(&TFicheMenus::PermuterOngletParBouton);
    BtnAff[static_cast<std::size_t>(i)] = b;
  }
  PlacerPanelDonnees();
  // Installed last because a resize calls PlacerPanelDonnees, which reads the fourth and fifth
  // buttons; they must exist by then.
  SpeedPanel->installEventFilter(this);
}

// The resolution is read when the function is made, not when it runs. What is returned uses only
// that number and touches no widget of the bar; running it fills three of the caches from which
// CreerBarreOutils later reads.
std::function<void()> PreparationBarreOutils() {
  return [dpi = DpiEcran()] {
    LegendesPoliceApplication(dpi);
    IntervallesPoliceBarre(dpi);
    BandeEskolan();
  };
}

// Asking for any one listed glyph draws the whole set, and the result itself is not needed here.
void DessinerGlyphesBarreOutils() { GlypheBarreOutils(QStringLiteral("OpenBtn")); }

// right() is the last pixel inside the button. With 69-pixel buttons starting at 9, the fourth
// ends at 284, so the panel is 294 wide, or 363 with the fifth. isVisibleTo asks whether the
// button itself is hidden, which gives the right answer even before the window is on screen.
void TFicheMenus::PlacerPanelDonnees() {
  const int largeur = BtnAff[4]->geometry().right() + 10 + (BtnAff[5]->isVisibleTo(PanelDonnees) ? BtnAff[5]->width() : 0);
  PanelDonnees->setGeometry(SpeedPanel->width() - largeur, 0, largeur, 33);
}

// The search goes down through the nested panels, so it also finds the buttons of the command and
// area panels. It returns null for an unknown name.
QWidget* TFicheMenus::Controle(const QString& Nom) const { return SpeedPanel->findChild<QWidget*>(Nom); }

// Watches the bar for its resizes and the picture for a mouse release. Both events are handed on
// afterwards, so the widgets still handle them in their own way.
bool TFicheMenus::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Objet == SpeedPanel && Evenement->type() == QEvent::Resize) PlacerPanelDonnees();
  if (Evenement->type() == QEvent::MouseButtonRelease && Objet->objectName() == QLatin1String("VersionVekImg"))
    AproposClick(Objet);
  return QWidget::eventFilter(Objet, Evenement);
}

// Looks each name up among the actions first and then among the tool bar's widgets; a name found
// in neither is passed over. Elements absent from the map are left untouched, which lets each rule
// be applied alone.
void TFicheMenus::Appliquer(const EtatsElements& Etats) {
  for (const auto& [cle, e] : Etats) {
    const QString nom = QString::fromStdString(cle);
    if (QAction* a = Elements.value(nom)) {
      a->setVisible(e.Visible);
      a->setEnabled(e.Actif && Construit(nom));
      // Sub-menus and separators take no check mark, though the rules may carry one for a
      // sub-menu. An item becomes checkable the first time it has to be checked and stays so; the
      // others remain plain items.
      if (a->menu() == nullptr && !a->isSeparator()) {
        a->setCheckable(e.Coche || a->isCheckable());
        a->setChecked(e.Coche);
      }
      // An empty caption means no opinion and keeps the present text. A rule that changes a
      // caption in one state must therefore write the other text in the opposite state.
      if (!e.Legende.isEmpty()) a->setText(e.Legende);
    } else if (QWidget* w = Controle(nom)) {
      w->setVisible(e.Visible);
      w->setEnabled(e.Actif && (nom != QLatin1String("PrintBtn") || Construit(nom)));
      if (auto* b = dynamic_cast<TVekSpeedButton*>(w); b != nullptr && b->GroupIndex() != 0) b->SetDown(e.Coche);
      if (!e.Aide.isEmpty()) w->setToolTip(e.Aide);
    }
  }
}

// One pass brings the screen in line with the program and then lets waiting work run. The order is
// fixed by the data: the selection flag before the rules that read it, the table positions put
// back before any deferred work, and the waiting command last. EditionEnCours is asked again
// before each of the three, since the step before may have changed it.
void TFicheMenus::GererInactivite() {
  bool charge = FichierKAL.Charge();
  uint32_t matiere = 0, professeur = 0, classe = 0, groupe = 0;
  if (charge) {
    InterfaceEcrans().LibererFichesAccueil();
    // The positions are noted here and put back further down, so that whatever the steps between
    // do to the tables, the user's current records do not move.
    matiere = Courant(TableMatieres);
    professeur = Courant(TableProfesseurs);
    classe = Courant(TableClasses);
    groupe = Courant(TableGroupes);
  } else {
    InterfaceEcrans().CreerFichesAccueil();
    InterfaceEcrans().AfficherFicheLogo();
  }

  // Must be settled before the refreshes below, each of which copies SelectionNonVide into its
  // snapshot. While the assignment list is on screen its own selection counts in place of the
  // docked list's.
  if (InterfaceEcrans().ListeDevoirsAffichee())
    SelectionNonVide = InterfaceEcrans().NombreDevoirsSelectionnes() > 0;
  else
    SelectionNonVide = DescripteursListesRessources[ListeRessourceCourante].Selection.Nombre > 0;

  MettreAJourBarreOutils();
  MettreAJourMenuDebut();
  MettreAJourMenuFichier();
  MettreAJourMenuEditer();
  MettreAJourMenuExtraire();
  // This refresh leaves the teachers' item at its default activity, and the next one sets it
  // properly, so the two must stay in this order.
  MettreAJourMenuAfficher();
  MettreAJourMenuAfficherProfesseurs();
  MettreAJourMenuParametres();

  if (EcranPrincipal != nullptr && EcranPrincipal->isVisible()) {
    QRect g = EcranPrincipal->normalGeometry();
    bool maximisee = EcranPrincipal->isMaximized();
    // The placement is written only when it differs from the last one saved, not at each pass.
    // normalGeometry gives the size of the window when not maximised, so that size is kept even
    // while the window fills the screen.
    if (g != GeometrieFenetre || maximisee != MaximiseeEcrite) {
      SauverFenetrePrincipale(PlacementFenetre{g, maximisee});
      GeometrieFenetre = g;
      MaximiseeEcrite = maximisee;
    }
  }

  LibererFichesDifferees();

  // Uses the flag read at the start, because the positions were noted only if a base was loaded
  // then.
  if (charge) {
    Retourner(TableMatieres, matiere);
    Retourner(TableProfesseurs, professeur);
    Retourner(TableClasses, classe);
    Retourner(TableGroupes, groupe);
  }

  if (ActionDifferee.Methode && !EditionEnCours()) ExecuterActionDifferee();

  if (SauvegardeAutoEnAttente && !EditionEnCours()) {
    // Lowered before the save, so a request that arrives during it is kept for the next pass. If
    // the automatic save was switched off while waiting, the request is simply forgotten.
    SauvegardeAutoEnAttente = false;
    if (SauvegardeAutoActive) SauvegardeAutomatique();
  }
  // The command that ended an entry, once the entry has handed its value back.
  if (CommandeApresEdition && !EditionEnCours()) {
    // The command is taken out and the member cleared before the call. Clearing it afterwards
    // would erase a new command stored by the one being run, and leaving it in place would run it
    // again at the next pass. A moved-from function has no promised content, hence the explicit
    // null.
    const std::function<void()> commande = std::move(CommandeApresEdition);
    CommandeApresEdition = nullptr;
    FixerCommandeApresSaisie(false);
    commande();
  }
}

void TFicheMenus::ExecuterApresEdition(std::function<void()> Commande) {
  // With no entry open the command runs at once. Otherwise the entry is asked to end; if it
  // refuses, the command is dropped, and if it agrees, the command waits for GererInactivite. Only
  // one can wait, so a later command replaces an earlier one.
  if (!EditionEnCours()) {
    Commande();
    return;
  }
  if (!TerminerEditionEnCours()) return;
  // The walk the entry belongs to stops after it: the command comes next.
  FixerCommandeApresSaisie(true);
  CommandeApresEdition = std::move(Commande);
}


// The panel is placed again after the states are applied, because its width depends on whether the
// fifth button is now visible.
void TFicheMenus::MettreAJourBarreOutils() {
  EtatsElements r;
  EtatsBarreOutils(EtatProgrammeCourant(), r);
  Appliquer(r);
  PlacerPanelDonnees();
}
// Each method takes a fresh snapshot and a map of its own, so it changes only the names that its
// rule writes.
#define ROUTINE(Nom, Regle)                \
  void TFicheMenus::Nom() {               \
    EtatsElements r;                      \
    Regle(EtatProgrammeCourant(), r);     \
    Appliquer(r);                         \
  }
ROUTINE(MettreAJourMenuDebut, EtatsMenuDebut)
ROUTINE(MettreAJourMenuEditer, EtatsMenuEditer)
ROUTINE(MettreAJourMenuExtraire, EtatsMenuExtraire)
ROUTINE(MettreAJourMenuAfficher, EtatsMenuAfficher)
ROUTINE(MettreAJourMenuAfficherProfesseurs, EtatsMenuAfficherProfesseurs)
ROUTINE(MettreAJourMenuParametres, EtatsMenuParametres)
#undef ROUTINE

void TFicheMenus::MettreAJourMenuFichier() {
  // Written out instead of using the macro because the print button's place needs the same
  // snapshot: it stands at 76 + 25 + 1 = 102 beside the save button, or at 76 in its place.
  EtatsElements r;
  const EtatProgramme e = EtatProgrammeCourant();
  EtatsMenuFichier(e, r);
  Appliquer(r);
  // The print button sits right of the save button, or over it when that one is hidden.
  PrintBtn->move(e.Edition == 1 ? SaveBtn->x() + SaveBtn->width() + 1 : SaveBtn->x(), PrintBtn->y());
}

// ---- Recent bases ----

void TFicheMenus::MettreAJourBasesRecentes() {
  // All fifteen entries are hidden first, five in each of the three menus, so a list that has
  // become shorter leaves no old line behind.
  for (int n = 1; n <= 5; ++n)
    for (const QString& p : {QStringLiteral("CmdBase"), QStringLiteral("CmdBaseDebut"), QStringLiteral("PopupBase")})
      Elements.value(p + QString::number(n))->setVisible(false);
  for (int n = 1; n <= 5; ++n) {
    QString chemin;
    LireBaseRecente(n, chemin);
    // The stored list is read as having no gaps: the first empty position ends it. A base that
    // cannot be shown is only skipped, and those after it keep their number, because that number
    // is also the tag by which a click finds the path again.
    if (chemin.isEmpty()) break;
    if (BaseRecenteAffichable(chemin)) AfficherBaseRecente(n, chemin);
  }
}

// The number n serves both as the visible prefix and as the end of the three action names, so it
// must be from 1 to 5 for the actions to exist.
void TFicheMenus::AfficherBaseRecente(int n, const QString& Chemin) {
  const QString legende = QString::number(n) + QStringLiteral(":  ") + QDir::toNativeSeparators(Chemin);
  for (const QString& p : {QStringLiteral("CmdBase"), QStringLiteral("CmdBaseDebut"), QStringLiteral("PopupBase")}) {
    QAction* a = Elements.value(p + QString::number(n));
    a->setText(legende);
    a->setVisible(true);
  }
}

void TFicheMenus::RechargerBaseNumeroClick(QObject* Sender) {
  // The path is read again from the stored list by the tag, not from the caption. The file is
  // tested at this point because the list also shows bases whose medium may be absent; nothing is
  // changed when the test fails.
  QString chemin;
  LireBaseRecente(TagDe(Sender), chemin);
  if (BaseRecenteAccessible(chemin)) {
    // A deferred action belongs to what was on screen before. It is dropped before another base is
    // opened, or the next GererInactivite would run it on the new one.
    ActionDifferee = {};
    InterfaceEcrans().MasquerFicheLogo();
    OuvrirBase(chemin);
  } else {
    AfficherMessage(true, Traduire("FicMenusBasePasAccessible", Utf8("Cette base n'est pas accessible")), QString(),
                    GenreInformation, Boutons({BoutonOK}));
  }
}

void TFicheMenus::ReouvreBtnClick(QObject*) {
  // The list is refreshed first, so the popup shows the bases as they are at the click. It opens
  // under the lower left corner of the open button, to which the small arrow is attached.
  MettreAJourBasesRecentes();
  PopupReouvrir->popup(OpenBtn->mapToGlobal(QPoint(0, OpenBtn->height())));
}

// ---- File commands ----

void TFicheMenus::CmdNouvelleBaseClick(QObject*) {
  ActionDifferee = {};
  // Either refusal ends the command, and the start panel is hidden only after both steps have
  // succeeded, so giving up leaves it on screen.
  if (!FermerBase()) return;
  if (!NouvelleBase()) return;
  InterfaceEcrans().MasquerFicheLogo();
  ChargerNouvelleBase(QStringLiteral("Sans_Nom"));
}

void TFicheMenus::CmdChargerBaseClick(QObject*) {
  ActionDifferee = {};
  QString defaut;
  CheminParDefaut(QStringLiteral(".kal"), QString(), defaut);
  QFileInfo info(defaut);
  const QString filtre = FiltreDialogue(Utf8("Bases Eskolan (*.kal)|*.kal|Versions précédentes (*.kal.bak)|*.kal.bak|"
                                          "Sauvegardes (*.kal.tmp)|*.kal.tmp|(*.bak)|*.bak|(*.tmp)|*.tmp"));
  // The index counts from 1 in the filter list just above: a default path ending in .kal selects
  // the first entry, any other the second. Changing the order of the filters means changing these
  // numbers.
  const int index = defaut.toLower().endsWith(QStringLiteral(".kal")) ? 1 : 2;
  // A name is proposed only if the file exists; otherwise the dialog opens on the folder alone.
  const QString nom = info.isFile() ? info.fileName() : QString();
  QStringList chemins;
  if (!InterfaceShell().ChoisirFichiersOuverture(info.absolutePath(), nom, filtre, index, false, chemins)) return;
  InterfaceEcrans().MasquerFicheLogo();
  OuvrirBase(chemins.first());
}

void TFicheMenus::CmdEnregistrerClick(QObject*) { EnregistrerBase(); }

void TFicheMenus::CmdEnregistrerSousClick(QObject*) { EnregistrerBaseSous(); }

void TFicheMenus::CmdGenererCopieProfClick(QObject*) { GenererCopiesProfesseurs(); }

void TFicheMenus::CmdImporterCopieProfClick(QObject*) {
  // Only a Professeur above 1 with unsaved changes is warned, since the imported data replace his.
  // Any answer but yes leaves before anything has been altered.
  if (ProfesseurCourant > 1 && FichierKAL.Modifie() &&
      AfficherMessage(true,
                      Utf8("Attention : vos modifications vont être remplacées par les données importées !\n"
                        "Voulez-vous tout de même continuer ?"),
                      QString(), GenreAlerte, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return;
  // The automatic save is switched off during the import and put back at the end, on a cancelled
  // dialog as well. A return added between the two would leave it off for the rest of the session.
  const bool sauvegarde = SauvegardeAutoActive;
  SauvegardeAutoActive = false;
  QString dossier;
  LireParametreSession(QStringLiteral("Base importation professeur"), dossier);
  // The remembered folder is used only while it still holds at least one *.tut file; otherwise the
  // dialog starts in the folder of the open base.
  if (dossier.isEmpty() || QDir(dossier).entryList({QStringLiteral("*.tut")}, QDir::Files).isEmpty())
    dossier = FichierKAL.Repertoire();
  QStringList chemins;
  if (InterfaceShell().ChoisirFichiersOuverture(
          dossier, QString(),
          FiltreDialogue(Utf8("Bases professeur (*.tut)|*.tut|Versions précédentes (*.tut.bak)|*.tut.bak|(*.bak)|*.bak")), 1,
          ProfesseurCourant == 0, chemins)) {
    ImporterCopiesProfesseurs(chemins);
    RafraichirAffichage(true, 1);
  }
  SauvegardeAutoActive = sauvegarde;
}

void TFicheMenus::CmdChangerMotDePasseClick(QObject*) { ModifierMotDePasse(); }

void TFicheMenus::AproposClick(QObject*) { AfficherAPropos(); }

void TFicheMenus::CmdAppreciationsClick(QObject*) { InterfaceEcrans().OuvrirEditionAppreciations(); }

void TFicheMenus::CmdQuitterClick(QObject*) {
  if (EcranPrincipal != nullptr) EcranPrincipal->close();
}

void TFicheMenus::CmdConstruireDepuisGEPClick(QObject*) {
  ActionDifferee = {};
  InterfaceEcrans().AfficherConstructionBaseGEP();
  QString annee;
  TexteAnneeScolaire(annee);
  // Reads the school year again once the construction screen has returned, and keeps the first
  // twelve characters at most. The construction from VEK ends in the same way.
  AnneeScolaire.Affecter(annee.left(12));
}

void TFicheMenus::CmdImporterAbsencesGEPClick(QObject*) {
  ActionDifferee = {};
  InterfaceEcrans().AfficherImportAbsencesGEP();
}

void TFicheMenus::CmdImporterElevesGEPClick(QObject*) {
  ActionDifferee = {};
  InterfaceEcrans().AfficherImportElevesGEP();
}

void TFicheMenus::CmdCreerDepuisVEKClick(QObject*) {
  ActionDifferee = {};
  QString dossier;
  LireParametreSession(QStringLiteral("Base Vek"), dossier);
  QStringList chemins;
  if (InterfaceShell().ChoisirFichiersOuverture(
          dossier, QString(), FiltreDialogue(Utf8("Bases VEK (*.vek)|*.vek|Bases VEK (*.bak)|*.bak|Bases VEK (*.zip)|*.zip")),
          1, false, chemins)) {
    const QFileInfo info(chemins.first());
    // The folder is remembered as soon as a file is chosen, so it is proposed next time even if
    // the construction fails.
    EcrireParametreSession(QStringLiteral("Base Vek"), info.absolutePath());
    // The suffix decides the path: "zip", in any letter case, goes through the compacted reader
    // and everything else through the direct one. The display switches to the first page of the
    // resources only on success.
    const bool construite = info.suffix().toLower() == QLatin1String("zip")
                                ? ConstruireBaseDepuisVekCompactee(info.absoluteFilePath())
                                : ConstruireBaseDepuisVek(info.absoluteFilePath());
    if (construite) {
      InterfaceEcrans().MasquerFicheLogo();
      PermuterOnglet(OngletRessources, 0);
    }
  }
  QString annee;
  TexteAnneeScolaire(annee);
  AnneeScolaire.Affecter(annee.left(12));
}

void TFicheMenus::CmdImporterASCIIClick(QObject* Sender) {
  ActionDifferee = {};
  // Tag 1 opens the import for list 5 and any other tag for list 4; in the menu these are the
  // students and the student to group links.
  InterfaceEcrans().AfficherImportASCII(TagDe(Sender) == 1 ? 5 : 4);
  RafraichirAffichage(true, 1);
}

void TFicheMenus::ArchiveClick(QObject* Sender) {
  // The timer is stopped so that no automatic save starts while the files are archived or
  // restored. It is restarted before the early returns below, and only if the automatic save is
  // on. Tag 0 archives and tag 1 restores.
  TimerSauvegarde->stop();
  const QString restauree = InterfaceEcrans().ArchiverRestaurerBase(TagDe(Sender) == 0);
  if (SauvegardeAutoActive) TimerSauvegarde->start();
  // The restored base the user asked to open, as the open command does; the open base is
  // closed only for a file that opens.
  if (restauree.isEmpty()) return;
  if (!FichierBaseLisible(restauree)) {
    AfficherMessage(true,
                    Utf8("Le fichier ") + QDir::toNativeSeparators(restauree) +
                        Utf8(" n'est pas une base lisible : il n'a pas été ouvert."),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  ActionDifferee = {};
  InterfaceEcrans().MasquerFicheLogo();
  OuvrirBase(restauree);
}

void TFicheMenus::CmdParametresClick(QObject* Sender) {
  const int tag = TagDe(Sender);
  // The menu numbers its pages from 1 and the screen from 0, so tag 3 opens page 2. The heading
  // item has tag 1 like the first page and opens the same one.
  if (tag >= 1 && tag <= 6) InterfaceEcrans().AfficherParametres(static_cast<uint8_t>(tag - 1));
}

void TFicheMenus::CmdListeRessourceClick(QObject* Sender) {
  if (Sender == nullptr || ListeRessourceCourante > 5) return;
  // The action's object name is the command passed on, so the names in the menu table must match
  // those that ExecuterCommandeListe knows.
  ExecuterCommandeListe(Sender->objectName());
}

void TFicheMenus::CmdZoneClick(QObject* Sender) {
  if (Sender == nullptr) return;
  if (TZoneEcran* z = ZoneOnglet(OngletCourant))
    if (TZoneEcran::Commande c = z->CommandeListe(Sender->objectName())) c();
}

// ---- Extraction ----

void TFicheMenus::CmdExtractionListeClick(QObject* Sender) {
  if (Sender == nullptr) return;
  const QString nom = Sender->objectName();
  const uint8_t l = ListeRessourceCourante;
  if (l < 1 || l > 5) return;
  // A reference to the live selection of the docked list, so emptying it below changes the
  // program's state directly.
  TypeTableauIndices& selection = DescripteursListesRessources[l].Selection;
  TZoneEcran* z = ZoneListeRessource(l);
  if (nom == QLatin1String("CmdEnleverSelection")) {
    if (l == 2) EnleverSelectionProfesseurs();
    if (l == 3) EnleverSelectionClasses(selection);
    if (l == 4) EnleverSelectionGroupes(selection);
    // What was just removed from the extraction should not stay selected, so the set is emptied
    // and the zone, if there is one, is made to show that before it is redrawn.
    ViderEnsemble(selection);
    if (z != nullptr) {
      z->RestaurerSelection(selection);
      z->Rafraichir(0);
    }
    return;
  }
  // With another list docked only the restore and the refresh happen.
  const bool tout = nom == QLatin1String("CmdToutExtraire");
  // The selection is copied before the extraction, so it can be put back afterwards even if the
  // lists change underneath. The copy is initialised and freed by hand: a return added before
  // LibererEnsemble would skip the release.
  TypeTableauIndices copie;
  InitialiserEnsemble(copie);
  CopierEnsemble(selection, copie);
  if (l == 2) tout ? ToutExtraireProfesseurs() : ExtraireSelectionProfesseurs();
  if (l == 3) tout ? ToutExtraireClasses() : ExtraireSelectionClasses(copie);
  if (l == 4) tout ? ToutExtraireGroupes() : ExtraireSelectionGroupes(copie);
  if (z != nullptr) {
    z->RestaurerSelection(copie);
    z->Rafraichir(0);
  }
  LibererEnsemble(copie);
}

void TFicheMenus::CmdExtraireEquipePedaClick(QObject*) {
  const uint8_t l = ListeRessourceCourante;
  if (l < 1 || l > 5) return;
  // The count is read after the extraction and chooses among three messages, as zero, one and
  // several need different wording.
  ExtraireEquipePedagogique(DescripteursListesRessources[l].Selection);
  const uint32_t n = NombreProfesseursExtraits();
  QString texte;
  if (n == 0)
    texte = Traduire("EcnMenusAucunProfesseurExtrait", Utf8("Aucun professeur n'a été extrait !"));
  else if (n == 1)
    texte = Traduire("EcnMenusUnProfesseurExtrait", Utf8("1 seul professeur a été extrait !"));
  else
    texte = QString::number(n) + Traduire("EcnMenusProfesseursExtraits", Utf8(" professeurs ont été extraits !"));
  AfficherMessage(true, texte, QString(), GenreInformation, Boutons({BoutonOK}));
}

void TFicheMenus::CmdExtraireParMetaMatiereClick(QObject*) { InterfaceEcrans().AfficherExtractionProfesseurs(); }

void TFicheMenus::CmdDefinirExtractionClick(QObject*) { InterfaceEcrans().AfficherExtractionDevoirs(); }

void TFicheMenus::RechercherunebaseClick(QObject*) {
  ActionDifferee = {};
  AfficherRechercheFichiers();
}

// Tag 0, the top item, leaves the dialog on its designed page.
void TFicheMenus::CmdPreferencesClick(QObject* Sender) {
  const int tag = TagDe(Sender);
  AfficherPreferences(tag >= 1 && tag <= 2 ? static_cast<uint8_t>(tag - 1) : 255, false);
}

// ---- Areas ----

void TFicheMenus::MenuAfficherClick(QObject* Sender) {
  const int tag = TagDe(Sender);
  const int onglet = tag / 100;
  // Rejects a sender without a proper tag before the area number is used as an index into the
  // descriptors.
  if (onglet < 1 || onglet > 5) return;
  const CibleAffichage c = DecoderTagAfficher(tag, DescripteursOnglets[onglet].DernierSousOnglet);
  // The page goes back to counting from 0. Tag 132 asks for area 1, page 2, and the zone then
  // receives PermuterVue(3, 2); tag 210 asks for area 2, page 0, and stops there, having no view.
  PermuterOnglet(static_cast<uint8_t>(c.Onglet), c.SousOnglet - 1);
  // The view switches of the class, group and student pages and of the result pages.
  if ((c.Onglet == 1 && c.SousOnglet >= 3 && c.SousOnglet <= 5) || (c.Onglet == 4 && c.SousOnglet >= 1 && c.SousOnglet <= 2))
    if (TZoneEcran* z = ZoneOnglet(static_cast<uint8_t>(c.Onglet))) z->PermuterVue(c.SousOnglet, c.Vue);
  if (c.Vue != 0) CalculerTailleEcran(true);
}

void TFicheMenus::PermuterOngletParBouton(QObject* Sender) {
  const int tag = TagDe(Sender);
  if (tag < 1 || tag > 5) return;
  // A button goes back to the page last shown in its area, without touching its view.
  PermuterOnglet(static_cast<uint8_t>(tag), DescripteursOnglets[tag].DernierSousOnglet);
}

// ---- Automatic save ----

void TFicheMenus::SauvegarderBase() {
  // A running entry is left alone: the save comes once it has ended.
  if (EditionEnCours()) {
    // GererInactivite picks this up at its first pass with no entry open. Several timer ticks
    // during one long entry leave a single save to do.
    SauvegardeAutoEnAttente = true;
    return;
  }
  if (SauvegardeAutoActive) SauvegardeAutomatique();
}

void TFicheMenus::AppliquerSauvegardeAuto() {
  // Going through -1 makes the second call signal a change even if the box already showed that
  // interval. ComboIntervalleChange then stores the limited value: a setting of 40 selects 11 and
  // is rewritten as 11.
  ComboIntervalle->setCurrentIndex(-1);
  ComboIntervalle->setCurrentIndex(std::min<int>(IntervalleSauvegardeAuto, 11));
  TimerSauvegarde->setInterval(IntervalleSauvegardeMs(ComboIntervalle->currentIndex()));
  if (SauvegardeAutoActive)
    TimerSauvegarde->start();
  else
    TimerSauvegarde->stop();
}

void TFicheMenus::BtnActiverDesactiverSauvegardeClick(QObject* Sender) {
  // The two buttons share this handler and differ only by tag, 0 for off and 1 for on. The
  // interval box appears or goes at once, without waiting for the next refresh, which would reach
  // the same state.
  SauvegardeAutoActive = TagDe(Sender) > 0;
  if (SauvegardeAutoActive)
    TimerSauvegarde->start();
  else
    TimerSauvegarde->stop();
  ComboIntervalle->setVisible(SauvegardeAutoActive);
}

void TFicheMenus::ComboIntervalleChange(int Index) {
  IntervalleSauvegardeAuto = static_cast<uint16_t>(Index);
  // In Qt, changing the interval of a running timer starts its count again, so the next save comes
  // one full new interval after the choice.
  TimerSauvegarde->setInterval(IntervalleSauvegardeMs(Index));
}

// ---- What the model asks of the main window, the menus and the password dialogs ----

namespace {

// Lets the model reach the windows without knowing them. Calls that need the main window or the
// menus form do nothing while it does not exist, so the model may make them at any stage of
// starting or closing.
class TInterfaceShellFenetres : public TInterfaceShell {
 public:
  void MettreAJourTitre() override {
    if (EcranPrincipal != nullptr) EcranPrincipal->MettreAJourTitre();
  }
  void MettreAJourBasesRecentes() override {
    if (FicheMenus != nullptr) FicheMenus->MettreAJourBasesRecentes();
  }
  bool SaisirMotDePasseProfesseur() override { return AfficherMotDePasse(2); }
  bool SaisirMotDePasseInitial() override { return AfficherMotDePasse(4); }
  void LireMotDePasseEtablissement(TypeMotDePasseCode& Bloc) override { LireMotDePasseEtablissementCompte(Bloc); }
  bool BlocDuMotDePasseEtablissement(const TypeMotDePasseCode& Bloc) override { return BlocDuMotDePasseEntree(Bloc); }
  bool ChoisirFichierEnregistrement(const QString& Dossier, const QString& Nom, QString& Chemin) override {
    return ChoisirEnregistrementParDialogue(Dossier, Nom, Chemin);
  }
  bool ChoisirFichiersOuverture(const QString& Dossier, const QString& Nom, const QString& Filtre, int IndexFiltre,
                                bool Multiple, QStringList& Chemins) override {
    return ChoisirOuvertureParDialogue(Dossier, Nom, Filtre, IndexFiltre, Multiple, Chemins);
  }
  void AppliquerSauvegardeAuto() override {
    if (FicheMenus != nullptr) FicheMenus->AppliquerSauvegardeAuto();
  }
  // The teacher list (kind 2), when it exists.
  std::vector<uint32_t> ProfesseursSelectionnes() override {
    if (ZoneListeRessource(2) == nullptr) return {};
    const TypeTableauIndices& s = DescripteursListesRessources[2].Selection;
    // Only the first Nombre elements belong to the selection; the storage may be longer. The
    // caller gets a copy, which stays valid if the user changes the selection meanwhile.
    return std::vector<uint32_t>(s.Elements.begin(), s.Elements.begin() + s.Nombre);
  }
  void RafraichirListeProfesseurs() override {
    if (TZoneEcran* z = ZoneListeRessource(2)) z->Rafraichir(0);
  }
  void AppliquerColonnesListeEleves() override {
    if (TZoneEcran* z = ZoneListeRessource(5)) z->AppliquerColonnes();
  }
  void ChoisirRepertoireCopies(QString& Dossier) override { InterfaceEcrans().ChoisirRepertoireCopies(Dossier); }
  void PreparerProgression(int32_t Nombre) override { InterfaceEcrans().PreparerProgression(Nombre); }
  void AfficherProfesseurEnCours(const QString& Nom) override { InterfaceEcrans().AfficherProfesseurEnCours(Nom); }
  void MasquerProgression() override { InterfaceEcrans().MasquerProgression(); }
  void AfficherBilanFusion(const QString& NomBase, bool& Oui) override { InterfaceEcrans().AfficherBilanFusion(NomBase, Oui); }
};

}  // namespace

TInterfaceShell& InterfaceShellFenetres() {
  // One instance made on first use and alive until the program ends, so the reference may be kept.
  // It adds no field of its own and reads the windows' pointers anew at each call.
  static TInterfaceShellFenetres Interface;
  return Interface;
}
