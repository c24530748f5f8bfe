#include "Demarrage.h"

#include "EcnFicheService.h"
#include "EcnAffAbsence.h"
#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffDonneeMatiere.h"
#include "EcnAffPeriode.h"
#include "EcnAffReleve.h"
#include "EcnAffResultatClasseGraphique.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnAffResultatSimulation.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnAffService.h"
#include "EcnBaseGep.h"
#include "EcnBaseGep1.h"
#include "EcnBulletin.h"
#include "EcnCompteEtablissement.h"
#include "EcnDonnees.h"
#include "EcnExtraction.h"
#include "EcnExtractionDevoir.h"
#include "EcnImport.h"
#include "EcnInactivite.h"
#include "EcnLogo.h"
#include "EcnLstClasse.h"
#include "EcnLstDevoir.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnParametre.h"
#include "EcnParamAppreciation.h"
#include "EcnLstProfesseur.h"
#include "EcnLstSelection.h"
#include "EcnMenus.h"
#include "EcnMotDePasse.h"
#include "EcnNote.h"
#include "EcnPrincipal.h"
#include "EcnResultat.h"
#include "EcnSelection.h"
#include "EcnTransfertClient.h"
#include "EcnService.h"
#include "EcnVide.h"
#include "EcnZip.h"
#include "ExemplaireUnique.h"
#include "FichePrevoir.h"
#include "FicheSaisies.h"
#include "ImagesPatience.h"
#include "Interaction.h"
#include "KalColon.h"
#include "EcnImprimerAffichage.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalLstDevoir.h"
#include "KalSaisie.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "KalTablesGEP.h"
#include "Messages.h"
#include "ParamRegistre.h"
#include "PolicesSysteme.h"
#include "SortieImpression.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"
#include "VCLListeTriee.h"
#include "VclFichi.h"
#include "VclPrint.h"
#include "VekMessage.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <cmath>
#include <memory>
#include <thread>
#include <utility>

namespace {

std::unique_ptr<TPiloteInactivite> PiloteInactivite;
// The areas built from plain functions; the resident lists are held by their forms.
std::vector<std::unique_ptr<TZoneEcran>> ZonesEcrans;

void RamenerAuPremierPlan() {
  if (EcranPrincipal == nullptr) return;
  if (EcranPrincipal->isMinimized()) EcranPrincipal->showNormal();
  EcranPrincipal->raise();
  EcranPrincipal->activateWindow();
}

// A school base named on the command line was opened before the entry mode was known: a
// teacher gets it only through his login, so it is closed (after the save question) and
// opened again.
void RouvrirPourEnseignant() {
  if (!FichierKAL.Charge() || ProfesseurCourant != 0) return;
  const QString chemin = QDir(FichierKAL.Repertoire()).filePath(FichierKAL.NomFichier());
  if (!FermerBase()) LibererBase();
  OuvrirBase(chemin);
}

// Area 1 and the resource lists that exist register with the dispatcher.
void InstallerEcransRessources() {
  InitialiserReglagesSelection();
  InstallerSelecteurPeriode();
  InstallerRafraichissementAbsences();
  ZonesEcrans.push_back(InstallerOngletDonnees());
  InstallerListeMatieres();
  InstallerListeClasses();
  InstallerListeEleves();
}

// What the shell asks of the screens it cannot see.
class TInterfaceEcransProgramme : public TInterfaceEcrans {
 public:
  bool EditionEnCours() override { return EditionEnCoursSaisie(); }
  bool AnnulerEditionEnCours() override { return AnnulerEditionEnCoursSaisie(); }
  bool TerminerEditionEnCours() override { return TerminerEditionEnCoursSaisie(); }
  int32_t ChoisirDansListe(const QPoint& Point, const QString& Titre, const std::vector<ColonneChoix>& Colonnes,
                           const std::vector<QStringList>& Lignes) override {
    std::vector<std::pair<QString, int32_t>> colonnes;
    for (const ColonneChoix& c : Colonnes) colonnes.emplace_back(c.Titre, c.Largeur);
    return ChoisirLigneListeSelection(Point, Titre, colonnes, Lignes);
  }
  void FermerFicheSelection() override {
    if (FicheSelection != nullptr && FicheSelection->isVisible()) FicheSelection->reject();
  }
  void CreerFichesAccueil() override { ::CreerFichesAccueil(); }
  void LibererFichesAccueil() override { ::LibererFichesAccueil(); }
  void AfficherFicheLogo() override { ::AfficherFicheLogo(); }
  void MasquerFicheLogo() override { ::MasquerFicheLogo(); }
  void PlacerFicheLogo() override { ::PlacerFicheLogo(); }
  void LireEtatEcrans(EtatEcrans& Etat) override {
    Etat.ServicesSelectionnes = AffichageServicesOuvert && FicheAffichageService != nullptr &&
                                FicheAffichageService->ListeService->NombreLignesSelectionnees() > 0;
    Etat.BulletinsAffiches = PageBulletins() >= 0;
    Etat.MaquettesAffichees = PageBulletins() == 0;
    Etat.PersonnalisationAffichee = PageBulletins() == 1;
    Etat.AppreciationsAffichees = PageBulletins() == 3;
    Etat.ReleveNotesAffiche = ReleveOuvert;
    Etat.ResultatsClassesMoyennes = TableauMoyennesOuvert && !PanneauEcartisOuvert;
    Etat.ResultatsProfesseursAffiches = PageResultats() == 0 && ResultatsProfesseurOuverts;
    Etat.ResultatsClassesGraphes = ResultatsGroupeClasseOuverts && VueResultatGroupeClasse == 2;
    Etat.PremierGraphe = Etat.ResultatsClassesGraphes && NombreGraphesAffiches > 0 ? GraphesAffiches[0] : 0;
    Etat.SimulationVisualisation = PageResultats() == 2 && ResultatSimulationAffiche && VueSimulationCourante == 1;
    // The subjects tab's sub-subject view, docked beside the subject list.
    Etat.SousMatieresAffichees = OngletCourant == OngletRessources && FicheAffichageDonneeMatiere != nullptr &&
                                 FicheAffichageDonneeMatiere->Affichee;
    // The data tab of the current list: its list (view 1) or its student sheets (view 2).
    const uint8_t liste = ListeRessourceCourante;
    const uint8_t vue = liste == 3 ? VuesDonneeClasse.Courante
                        : liste == 4 ? VuesDonneeGroupe.Courante
                        : liste == 5 ? VuesDonneeEleve.Courante
                                     : 0;
    Etat.VueListeClasses = liste == 3 && vue == 1;
    Etat.VueListeGroupes = liste == 4 && vue == 1;
    Etat.VueListeEleves = liste == 5 && vue == 1;
    Etat.FichesElevesAffichees = vue == 2;
  }
  int32_t AfficherParametres(uint8_t Onglet) override { return ::AfficherParametres(Onglet); }
  void OuvrirEditionAppreciations() override { ::OuvrirEditionAppreciations(); }
  void AfficherExtractionProfesseurs() override { ::AfficherExtractionProfesseurs(); }
  void AfficherExtractionDevoirs() override { ::AfficherExtractionDevoirs(); }
  bool ListeDevoirsAffichee() override { return ::ListeDevoirsAffichee; }
  int NombreDevoirsSelectionnes() override {
    return ::ListeDevoirsAffichee && FicheListeDevoir != nullptr
               ? static_cast<int>(FicheListeDevoir->ListeDesDevoirs->NombreLignesSelectionnees())
               : 0;
  }
  void AfficherConstructionBaseGEP() override {
    if (FicheBasesGEP1 != nullptr) {
      AnnulerLiberationFiche(FicheBasesGEP1);
      delete FicheBasesGEP1;
    }
    FicheBasesGEP1 = new TFicheBasesGEP1(EcranPrincipal);
    ::AfficherConstructionBaseGEP(FicheBasesGEP1);
  }
  void AfficherImportAbsencesGEP() override { ::AfficherImportAbsencesGEP(NouvelleFicheBasesGEP()); }
  void AfficherImportElevesGEP() override { ::AfficherImportElevesGEP(NouvelleFicheBasesGEP()); }
  static TFicheBasesGEP* NouvelleFicheBasesGEP() {
    if (FicheBasesGEP != nullptr) {
      AnnulerLiberationFiche(FicheBasesGEP);
      delete FicheBasesGEP;
    }
    FicheBasesGEP = new TFicheBasesGEP(EcranPrincipal);
    return FicheBasesGEP;
  }
  QString ArchiverRestaurerBase(bool Archive) override { return ::ArchiverRestaurerBase(Archive); }
  void AfficherImportASCII(uint8_t Genre) override { ::AfficherImportASCII(Genre); }
  void ChoisirRepertoireCopies(QString& Dossier) override { ChoisirRepertoireCopiesFiche(Dossier); }
  void PreparerProgression(int32_t Nombre) override { PreparerProgressionFiche(Nombre); }
  void AfficherProfesseurEnCours(const QString& Nom) override { AfficherProfesseurEnCoursFiche(Nom); }
  void MasquerProgression() override { MasquerProgressionFiche(); }
  void AfficherBilanFusion(const QString& NomBase, bool& Oui) override { AfficherBilanFusionFiche(NomBase, Oui); }
};

}  // namespace

TInterfaceEcrans& InterfaceEcransProgramme() {
  static TInterfaceEcransProgramme Interface;
  return Interface;
}

void CreerFiches() {
  EcranPrincipal = new TEcranPrincipal;
  FicheSaisies = new TFicheSaisies;
  // 16 pixels read as 12 points only at 96 pixels per inch.
  QLabel* test = EcranPrincipal->LabelTestPolice;
  PetitesPolices = std::lround(test->font().pixelSize() * 72.0 / test->logicalDpiY()) == 12;
  FicheMenus = new TFicheMenus;
  FicheVide = new TFicheVide;
  FicheVide->PanelVide->setParent(EcranPrincipal->ZoneClient);
  FicheSelection = new TFicheSelection;
  FicheService = new TFicheService;
  FicheListeMatieres = new TFicheListeMatieres;
  FicheListeProfesseurs = new TFicheListeProfesseurs;
  InstallerListeProfesseurs();
  FicheListeGroupes = new TFicheListeGroupes;
  InstallerListeGroupes();
  FicheListeClasses = new TFicheListeClasses;
  FicheListeEleves = new TFicheListeEleves;
  InstallerEcransRessources();
  ZonesEcrans.push_back(InstallerOngletServices());
  ZonesEcrans.push_back(InitialiserZoneNotes());
  ZonesEcrans.push_back(InitialiserZoneResultats());
  ZonesEcrans.push_back(InitialiserZoneBulletins());
  PiloteInactivite = std::make_unique<TPiloteInactivite>([] {
    if (FicheMenus != nullptr) FicheMenus->GererInactivite();
  });
}

void DetruireFiches() {
  PiloteInactivite.reset();
  ZonesEcrans.clear();
  LibererFichesDifferees();
  delete FicheListeEleves;
  FicheListeEleves = nullptr;
  delete FicheListeClasses;
  FicheListeClasses = nullptr;
  delete FicheListeGroupes;
  FicheListeGroupes = nullptr;
  delete FicheListeProfesseurs;
  FicheListeProfesseurs = nullptr;
  delete FicheListeMatieres;
  FicheListeMatieres = nullptr;
  delete FicheService;
  FicheService = nullptr;
  delete FicheSelection;
  FicheSelection = nullptr;
  delete FicheLogo;
  FicheLogo = nullptr;
  delete FormImageEskolan;
  FormImageEskolan = nullptr;
  delete EcranPrincipal;  // the spacer panel and the tool bar were docked into it
  EcranPrincipal = nullptr;
  delete FicheVide;
  FicheVide = nullptr;
  delete FicheMenus;
  FicheMenus = nullptr;
  delete FicheSaisies;
  FicheSaisies = nullptr;
  // The shell and the screens installed by the start drive these forms: with them gone, a
  // window made afterwards (a second start) must not rebuild half of them.
  FixerInterfaceEcrans(nullptr);
  FixerInterfaceShell(nullptr);
}

namespace {

// Qt's French catalogue, with what it leaves in English: the kinds of entries the file dialogs list.
class TTraducteurQt : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* Contexte, const char* Source, const char* Precision, int n) const override {
    QString t = QTranslator::translate(Contexte, Source, Precision, n);
    if (!t.isEmpty() || qstrcmp(Contexte, "QAbstractFileIconProvider") != 0) return t;
    static const std::pair<const char*, const char*> Complements[] = {
        {"Folder", "Dossier"}, {"File Folder", "Dossier"}, {"File", "Fichier"},   {"%1 File", "Fichier %1"},
        {"Drive", "Lecteur"},  {"Shortcut", "Raccourci"},  {"Unknown", "Inconnu"}};
    for (const auto& [anglais, francais] : Complements)
      if (qstrcmp(Source, anglais) == 0) return QString::fromUtf8(francais);
    return t;
  }
};

}  // namespace

QTranslator* ChargerTraductionsQt() {
  auto* traducteur = new TTraducteurQt(qApp);
  const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale francais(QLocale::French, QLocale::France);
  // The base module's catalogue holds every text of the modules the program uses; the whole
  // "qt" catalogue would load those of every installed module.
  if (!traducteur->load(francais, QStringLiteral("qtbase"), QStringLiteral("_"), dossier) &&
      !traducteur->load(francais, QStringLiteral("qt"), QStringLiteral("_"), dossier)) {
    delete traducteur;
    return nullptr;
  }
  QCoreApplication::installTranslator(traducteur);
  return traducteur;
}

void GarderDansEcran(QWidget* Fenetre, const QRect& Libre) {
  if (Fenetre == nullptr || !Libre.isValid()) return;
  const QRect cadre = Fenetre->frameGeometry(), client = Fenetre->geometry();
  const int margeL = cadre.width() - client.width(), margeH = cadre.height() - client.height();
  const int largeur = std::min(client.width(), Libre.width() - margeL);
  const int hauteur = std::min(client.height(), Libre.height() - margeH);
  const int gauche = std::clamp(cadre.left(), Libre.left(), Libre.left() + Libre.width() - largeur - margeL);
  const int haut = std::clamp(cadre.top(), Libre.top(), Libre.top() + Libre.height() - hauteur - margeH);
  const QRect voulu(gauche + client.left() - cadre.left(), haut + client.top() - cadre.top(), largeur, hauteur);
  if (voulu != client) Fenetre->setGeometry(voulu);
}

void AgrandirSansGestionnaire(QWidget* Fenetre) {
  if (Fenetre == nullptr || !Fenetre->isMaximized() || Fenetre->screen() == nullptr) return;
  const QRect libre = Fenetre->screen()->availableGeometry();
  // A frame a little short of the free area is a maximised window with its decorations.
  constexpr int Tolerance = 64;
  const QRect cadre = Fenetre->frameGeometry();
  if (cadre.width() >= libre.width() - Tolerance && cadre.height() >= libre.height() - Tolerance) return;
  Fenetre->setGeometry(libre);
}

namespace {

// The platforms whose windows have no frame, hence no icon: no window system, a frame buffer, a
// remote screen.
bool IconesDeFenetreAffichees() {
  static const QStringList SansCadre{QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                     QStringLiteral("minimalegl"), QStringLiteral("eglfs"),
                                     QStringLiteral("linuxfb"), QStringLiteral("vnc")};
  return !SansCadre.contains(QGuiApplication::platformName());
}

}  // namespace

QSize TailleFenetreDepart(const QRect& Ecran) {
  const QSize souhaitee(800, 600);
  return Ecran.isEmpty() ? souhaitee : souhaitee.boundedTo(Ecran.size());
}

bool Demarrer(const QStringList& Arguments) {
  // Every window's frame and the task bar show it.
  QApplication::setWindowIcon(IconeEskolan());
  FixerActivationExemplaire(RamenerAuPremierPlan);
  if (ExemplaireUnique(QStringLiteral("Eskolan Etablissement"))) return false;
  // Work for the font thread once the configuration is read, in the order the start needs it.
  // Every font lookup there holds Qt's single font lock: only lookups the main thread would make.
  PreparerEnArrierePlan([icones = IconesDeFenetreAffichees(), barre = PreparationBarreOutils(), dpi = DpiEcran()] {
    // Beside it, what takes no font lock. First the window icon's pictures where the window system
    // shows them, as each window asks for them when it is created (elsewhere they are drawn only
    // when asked for). Then the picture plug-ins, as the menu bar's icons make Qt ask every one
    // whether it reads PNG, and the tool bar's glyphs.
    std::thread extensions([icones] {
      if (icones) ImagesIconeEskolan();
      QBuffer vide;
      vide.open(QIODevice::ReadOnly);
      QImageReader(&vide, "png").canRead();
      DessinerGlyphesBarreOutils();
    });
    // The default font's substitutes for missing characters, kept for the whole process.
    QFontMetrics(QApplication::font()).height();
    // The cell heights of the fonts the main window and the service form scale, each before the
    // form that needs it.
    CelluleMillePixels(QStringLiteral("Arial"), false);
    barre();
    // The resident lists' sort cursors say "Tri" in the application's font.
    TailleTitreTri(QApplication::font(), dpi, QStringLiteral("Tri"));
    CelluleMillePixels(QStringLiteral("Arial"), true);
    ImageEskolan();
    extensions.join();
  });
  // The wait window's picture, drawn meanwhile on a thread of its own.
  PreparerImagePatienter();
  NomApplication = QStringLiteral("ESKOLAN");
  InitialiserRegistre(InitialiserVersion);
  EcrireParametreSession(QStringLiteral("Chemin Executable"), RepertoireExecutable() + QStringLiteral("/"));
  InstallerInteractionGraphique();
  InstallerReglagesImprimante();
  InstallerQuestionFichierImpression();
  InstallerFenetresImpression();
  FixerInterfaceShell(&InterfaceShellFenetres());
  FixerInterfaceEcrans(&InterfaceEcransProgramme());
  FixerInterfaceImpression(&InterfaceImpressionProgramme());
  ConstruireCatalogueColonnes();

  // Qt's accessibility bridge asks the session bus before the first window shows: asked now,
  // while the fonts are made ready.
  QAccessible::isActive();
  // The wait window is the first text drawn.
  AttendrePolicesSysteme();
  Patienter(Traduire("strChargementEnCours", QStringLiteral("Chargement en cours ...")), CreerFiches);

  QRect depart = EcranPrincipal->geometry();
  const QScreen* ecran = QGuiApplication::primaryScreen();
  const QRect libre = ecran != nullptr ? ecran->availableGeometry() : QRect();
  depart.setSize(TailleFenetreDepart(libre));
  PlacementFenetre placement{depart, false};
  RestaurerFenetrePrincipale(placement, libre);
  EcranPrincipal->setGeometry(placement.Bornes);
  if (placement.Maximisee) {
    EcranPrincipal->showMaximized();
    // Maximising is the window manager's: where none does it, the window takes the free area itself.
    QTimer::singleShot(DelaiAgrandissement, EcranPrincipal, [] { AgrandirSansGestionnaire(EcranPrincipal); });
  } else {
    EcranPrincipal->show();
    // The window's frame counts too: all of it stays in the free area.
    GarderDansEcran(EcranPrincipal, libre);
  }
  EcranPrincipal->RealignerZoneClient();
  CalculerTailleEcran(true);
  // The window is painted now; what it does not show waits until then.
  EcranPrincipal->repaint();
  TraiterMessagesHorsSaisie();
  TerminerArrierePlan();
  InitialiserModesConsultation();
  ChargerComptes();

  OuvrirBaseLigneCommande(Arguments);
  EntreeEnseignant = false;
  EntreeEnseignantDemarrage = false;
  if (!ChoisirModeEntree()) {
    LibererBase();
    DetruireFiches();
    DetruireCatalogueColonnes();
    return false;
  }
  if (EntreeEnseignant) RouvrirPourEnseignant();
  return true;
}

void Terminer() {
  DetruireFiches();
  DetruireTableComptes();
  DetruireTablesGEP();
  DetruireGrapheGEP();
  DetruireCatalogueColonnes();
}
