/*
 * Draws the selected teachers' averages as a bar graph that holds no data of its own: it asks for
 * names, colours, values and titles through callbacks indexed by column and object. A refresh
 * empties the graph, computes the data into a separate service list, then gives the graph its new
 * column count. Showing the view moves the form's panel into the host, and hiding it clears the
 * data and takes the panel back before the form is released. The view number 2 and the form
 * pointer together tell whether the view is open.
 */
#include "EcnAffResultatProfesseurGraphique.h"

#include "Dessin.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnInactivite.h"
#include "EcnLstProfesseur.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffService.h"
#include "KalProfesseur.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <algorithm>

TFicheAffichageResultatProfesseurGraphique* FicheAffichageResultatProfesseurGraphique = nullptr;

namespace {

// Indexed by the screen width class less one, after clamping to 1..4: class 3 gives 600, and class
// 0 counts as class 1 and gives 400.
constexpr int32_t LargeursZone[4] = {400, 500, 600, 800};
constexpr TCouleur BleuGroupe = 0x00FF0000;

// The graph's own service list: the service pick list may be showing the screen's list.
TypeListeServices ListeServicesGraphe;

bool Ouvert() { return VueResultatProfesseur == 2 && FicheAffichageResultatProfesseurGraphique != nullptr; }

const TypeInfosService* ServiceObjet(int Colonne, int Objet) { return ObjetColonneProfesseurs(Colonne, Objet).Service; }

// Reads one histogram field through the function given, with 0 standing in when the column and
// object lead to no service.
uint16_t Histo(int Colonne, int Objet, uint16_t (*Champ)(const TypeHistogramme&)) {
  const TypeInfosService* s = ServiceObjet(Colonne, Objet);
  return s != nullptr ? Champ(s->Histogramme) : uint16_t{0};
}

// The callbacks capture nothing and look their object up again on each call, so they hold no
// pointer that a new computation could leave dangling. Each lookup may find nothing, hence the
// neutral answers: an empty text, white, black, 0 or 0xFFFE.
void ConnecterGraphe(TVekGrapheBarre* g) {
  g->SurInitialiserObjetFils = [](QObject*, int c) {
    const int n = NombreObjetsColonneProfesseurs(c);
    return TypeDecompteObjets{n, n};
  };
  g->SurNObjetNoteLie = [](QObject*, int, int) { return 1; };
  // One function serves both the object's value and the class average. A missing service gives
  // 0xFFFE rather than 0, which would read as a real average.
  auto moyenne = [](QObject*, int c, int o) {
    const TypeInfosService* s = ServiceObjet(c, o);
    return s != nullptr ? static_cast<uint16_t>(s->Histogramme.Moyenne) : uint16_t{0xFFFE};
  };
  g->SurValeurEleveColonne = moyenne;
  g->SurMoyenneClasse = moyenne;
  g->SurNomEleve = [](QObject*, int c, int o) {
    const ObjetGrapheProfesseur x = ObjetColonneProfesseurs(c, o);
    QString nom;
    if (x.Professeur != nullptr) LibelleProfesseurParId(x.Professeur->Professeur, false, false, nom);
    return nom;
  };
  g->SurCouleurObjet = [](QObject*, int c, int o) {
    const ObjetGrapheProfesseur x = ObjetColonneProfesseurs(c, o);
    return x.Professeur != nullptr ? x.Professeur->Couleur : clWhite;
  };
  g->SurNombreValeurs = [](QObject*, int c, int o, int i) {
    const TypeInfosService* s = ServiceObjet(c, o);
    // The index is checked against the histogram's size, so a request past its end counts as no
    // values.
    if (s == nullptr || i < 0 || i >= static_cast<int>(s->Histogramme.Valeurs.size())) return uint16_t{0};
    return s->Histogramme.Valeurs[static_cast<std::size_t>(i)];
  };
  g->SurValeurHaute = [](QObject*, int c, int o) {
    return Histo(c, o, [](const TypeHistogramme& h) { return static_cast<uint16_t>(h.PointHaut); });
  };
  g->SurValeurBasse = [](QObject*, int c, int o) {
    return Histo(c, o, [](const TypeHistogramme& h) { return static_cast<uint16_t>(h.PointBas); });
  };
  g->SurMaxValeursIdentiques = [](QObject*, int c, int o) {
    const TypeInfosService* s = ServiceObjet(c, o);
    return s != nullptr ? static_cast<int>(s->Histogramme.MaxValeurs) : 0;
  };
  g->SurLibelleObjetMultinote = [](QObject*, int c, int o) {
    const TypeInfosService* s = ServiceObjet(c, o);
    return s != nullptr ? s->NomRessource : QString();
  };
  auto bleu = [](QObject*, int c, int o) {
    const TypeInfosService* s = ServiceObjet(c, o);
    return s != nullptr && s->Groupe ? BleuGroupe : clBlack;
  };
  g->SurCouleurLibelleObjetMultinote = bleu;
  g->SurCouleurFontLabelSup = bleu;
  g->SurTitreColSup = [](QObject*, int c, int o) {
    const TypeInfosService* s = ServiceObjet(c, o);
    return s != nullptr ? s->Libelle : QString();
  };
  g->SurTitreColInf = [](QObject*, int c, int) {
    const TypeGrapheProfesseursMatiere* m = MatiereColonneProfesseurs(c);
    return m != nullptr ? m->Nom : QString();
  };
  g->SurCouleurTitreInf = [](QObject*, int c, int) {
    const TypeGrapheProfesseursMatiere* m = MatiereColonneProfesseurs(c);
    return m != nullptr ? m->Couleur : clWhite;
  };
  // No band without a level.
  g->SurDebutZoneFoncee = [](QObject*, int c) {
    const TypeNiveauProfesseurs* n = NiveauColonneProfesseurs(c);
    return n != nullptr && n->Niveau.Niveau != 0 ? static_cast<uint16_t>(n->Niveau.Moyenne) : uint16_t{0xFFFE};
  };
  g->SurLibelleZoneFoncee = [](QObject*, int c) {
    const TypeNiveauProfesseurs* n = NiveauColonneProfesseurs(c);
    return n != nullptr ? n->Niveau.Nom : QString();
  };
  // Row titles run downwards from 20: row 0 is titled 20 and row 5 is titled 15. The 20 must match
  // the number of rows set in the constructor.
  g->SurTitreLigne = [](QObject*, int r) { return QString::number(20 - r); };
  g->SurMessageGrapheVide = [](QObject*) {
    return Traduire("EcnAffResultatProfesseurGraphiqueAucuneNote", "Aucune note saisie pour la période sélectionnée");
  };
}

}  // namespace

QString TitreGraphesProfesseur(const TypeTableauIndices& Selection) {
  if (Selection.Nombre == 0)
    return Traduire("EcnAffResultatProfesseurGraphiqueSelectionnerProfesseur", "Sélectionnez un professeur");
  if (Selection.Nombre > 1)
    return Traduire("EcnAffResultatProfesseurGraphiqueMoyenneProfesseur",
                 "Graphiques des moyennes des classes des professeurs sélectionnés");
  QString nom;
  // The selection is read from index 1. The name is trimmed because the separating space is added
  // here.
  LibelleProfesseurParId(Selection[1], false, true, nom);
  return Traduire("EcnAffResultatProfesseurGraphiqueMoyenneProfesseur", "Graphiques des moyennes des classes de") +
         QLatin1Char(' ') + nom.trimmed();
}

TFicheAffichageResultatProfesseurGraphique::TFicheAffichageResultatProfesseurGraphique(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatProfesseurGraphique"));
  PanelAffichageResultatProfesseurGraphique = new TVekPanel(this);
  PanelAffichageResultatProfesseurGraphique->setObjectName(QStringLiteral("PanelAffichageResultatProfesseurGraphique"));
  PanelAffichageResultatProfesseurGraphique->SetBevelOuter(bvNone);
  PanelAffichageResultatProfesseurGraphique->SetColor(clSilver);
  // The children are placed again when the panel is resized, since the title and the graph's
  // background have positions computed by Disposer.
  PanelAffichageResultatProfesseurGraphique->OnPreResize = [this](TVekCustomPanel*) { Disposer(); };
  PanelAffichageResultatProfesseurGraphique->hide();
  PanelTitreMoyenne = new TVekPanel(PanelAffichageResultatProfesseurGraphique);
  PanelTitreMoyenne->setObjectName(QStringLiteral("PanelTitreMoyenne"));
  PanelTitreMoyenne->SetColor(clWhite);
  PanelTitreMoyenne->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  PanelFondGraphe = new TGraphicPanel(PanelAffichageResultatProfesseurGraphique);
  PanelFondGraphe->setObjectName(QStringLiteral("PanelFondGraphe"));
  PanelFondGraphe->SetBevelOuter(bvNone);
  PanelFondGraphe->OnPaint = [](TGraphicPanel* Sender, QPainter& p) { DessinerDegrade(p, Sender->rect(), clWhite, 8421504); };
  GrapheBarre = new TVekGrapheBarre(PanelFondGraphe);
  GrapheBarre->setObjectName(QStringLiteral("GrapheBarre"));
  FixerAlign(GrapheBarre, alClient);
  GrapheBarre->SetNombreLignes(20);
  GrapheBarre->SetLignesVisibles(20);
  GrapheBarre->SetMaxColonnesVisibles(10);
  GrapheBarre->SetMargeGauche(20);
  GrapheBarre->SetMargeBasse(30);
  GrapheBarre->SetLargeurColonneDefaut(50);
  GrapheBarre->SetMinLargeurColonne(50);
  GrapheBarre->SetDblLabelColonne(true);
  GrapheBarre->AvecMultiNote = 1;
  GrapheBarre->AvecZoneFoncee = 1;
  GrapheBarre->AvecMoyennes = 0;
  ConnecterGraphe(GrapheBarre);
  // The graph starts without columns; RafraichirGraphesProfesseur sets their number once there is
  // data to answer the callbacks.
  GrapheBarre->SetNombreColonnes(0);
}

void TFicheAffichageResultatProfesseurGraphique::Disposer() {
  const int w = PanelAffichageResultatProfesseurGraphique->width(), h = PanelAffichageResultatProfesseurGraphique->height();
  // For a panel of 600 by 400, the title takes 595 by 20 and the graph 595 by 370 from y = 25,
  // which leaves 5 pixels free at the right and at the bottom. The std::max calls keep a very
  // small panel from giving negative sizes.
  PanelTitreMoyenne->setGeometry(0, 0, std::max(0, w - 5), 20);
  PanelFondGraphe->setGeometry(0, 25, std::max(0, w - 5), std::max(0, h - 30));
  AlignerControles(PanelFondGraphe, PanelFondGraphe->rect());
}

void AfficherGraphesProfesseur(QWidget* Hote, int32_t) {
  if (VueResultatProfesseur == 2 || Hote == nullptr) return;
  // A form still waiting for its deferred release is deleted now if that release can be cancelled,
  // so that it is not freed a second time later.
  if (FicheAffichageResultatProfesseurGraphique != nullptr && AnnulerLiberationFiche(FicheAffichageResultatProfesseurGraphique))
    delete FicheAffichageResultatProfesseurGraphique;
  // The view number and the form pointer must both be set before the refresh, which returns at
  // once when Ouvert() is false.
  VueResultatProfesseur = 2;
  auto* f = new TFicheAffichageResultatProfesseurGraphique;
  FicheAffichageResultatProfesseurGraphique = f;
  TVekPanel* p = f->PanelAffichageResultatProfesseurGraphique;
  // The host receives the panel, not the form, which stays an unshown owner without a parent.
  AncrerDansHote(p, Hote);
  FixerAlign(p, alClient);
  p->setGeometry(Hote->rect());
  RafraichirGraphesProfesseur(0);
  p->show();
}

void MasquerGraphesProfesseur() {
  if (VueResultatProfesseur != 2) return;
  TFicheAffichageResultatProfesseurGraphique* f = FicheAffichageResultatProfesseurGraphique;
  if (f != nullptr) {
    f->PanelAffichageResultatProfesseurGraphique->hide();
    // The columns go before the data is cleared, so the graph has nothing left to ask about.
    f->GrapheBarre->SetNombreColonnes(0);
  }
  ViderGraphesProfesseurs();
  {
    // The guard makes the graph's list current for the clearing, and its scope ends straight
    // after, so the screen's own list is not emptied.
    GardeListeServices garde(&ListeServicesGraphe);
    ViderListeServices();
  }
  if (f != nullptr) {
    // The panel returns to its form so that Qt deletes it along with the form instead of leaving
    // it as a child of the host.
    f->PanelAffichageResultatProfesseurGraphique->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageResultatProfesseurGraphique);
  }
  VueResultatProfesseur = 0;
}

void RafraichirGraphesProfesseur(uint8_t) {
  if (!Ouvert()) return;
  TFicheAffichageResultatProfesseurGraphique* f = FicheAffichageResultatProfesseurGraphique;
  const TypeTableauIndices& selection = DescripteursListesRessources[2].Selection;
  // The selection is captured by reference, which holds because it lives in the global list
  // descriptors and not in this function.
  Patienter(Traduire("EcnAffResultatProfesseurGraphiqueTraitementEnCours", "Traitement en cours"), [f, &selection] {
    f->PanelTitreMoyenne->SetCaption(TitreGraphesProfesseur(selection));
    // Emptied before the computation replaces the data that the callbacks read.
    f->GrapheBarre->SetNombreColonnes(0);
    {
      // The computation fills the graph's own list, and the guard ends before the graph is given
      // its columns again.
      GardeListeServices garde(&ListeServicesGraphe);
      CalculerGraphesProfesseurs(selection, OrdreSelectionProfesseurs);
    }
    f->GrapheBarre->SetNombreColonnes(NombreColonnesGrapheProfesseurs());
    f->GrapheBarre->InitialiserObjetsFils();
  });
  f->Disposer();
}

void RetaillerGraphesProfesseur() {
  if (!Ouvert()) return;
  LargeurZoneDroite = LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1];
  TFicheAffichageResultatProfesseurGraphique* f = FicheAffichageResultatProfesseurGraphique;
  // The panel takes the host's size only while it sits in a host. When its parent is still the
  // form, there is no host area to fill.
  if (QWidget* hote = f->PanelAffichageResultatProfesseurGraphique->parentWidget())
    if (hote != f) f->PanelAffichageResultatProfesseurGraphique->setGeometry(hote->rect());
  f->Disposer();
}
