#include "KalPrSim.h"

#include "AjustementTexte.h"

#include "KalPrChoix.h"
#include "Kalprutl.h"

#include "KalClasse.h"
#include "KalEntite.h"
#include "KalMatiere.h"
#include "KalParametresImpression.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalShell.h"
#include "Messages.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

ContexteVisualisationSimulation ContexteImpressionSimulation;
bool ContexteImpressionSimulationActif = false;

namespace {

enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeEleves = 5 };

std::optional<GardeContexteSimulation> ContexteSauve;

void Police(int32_t Hauteur, bool Gras) {
  // A height measured down to 0 or below would not give the small font asked for.
  Hauteur = std::max(Hauteur, 1);
  QFont& police = Imprimante.Canvas().Font;
  // Every cell asks for its font: building one costs a measure.
  if (police.bold() == Gras && !police.italic() && !police.underline() && HauteurPoliceImprimante() == Hauteur) return;
  police.setBold(Gras);
  police.setItalic(false);
  police.setUnderline(false);
  AppliquerHauteurPolice(Hauteur);
}

void Remplir(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const QColor& Couleur) {
  const QBrush avant = Imprimante.Canvas().Brush;
  Imprimante.Canvas().Brush = QBrush(Couleur);
  VekCanvasDestination.FillRect(RectangleImprime(X1, Y1, X2, Y2));
  Imprimante.Canvas().Brush = avant;
}

// The context's columns: S entries (the report card last), C services.
uint32_t NombreEntrees() { return NombreColonnesSimulation(); }
uint32_t NombreServices() { return NombreServicesSimulation(); }

bool EstBulletin(uint32_t Entree) {
  const ContexteVisualisationSimulation* c = &ContexteImpressionSimulation;
  return c == nullptr || Entree == 0 || Entree > c->Colonnes.size() || c->Colonnes[Entree - 1].Simulation == 0;
}

// The settings the print dialog edited: from the subjects and teachers lists the print command
// opens the results dialog, from the other lists the simulations dialog.
bool ReglagesDesResultats(uint8_t Liste) { return Liste == ListeMatieres || Liste == ListeProfesseurs; }
const TypeParametresImpressionResultats& ReglagesSimulations(bool DesResultats) {
  return DesResultats ? ParametresImpressionResultats : ParametresImpressionSimulations;
}
uint8_t VarianteReglagesSimulations(bool DesResultats) {
  return std::min<uint8_t>(DesResultats ? VarianteResultats : VarianteSimulations, 3);
}

// The page of the engine: geometry of the current variant and the page parts.
struct PageSimulations {
  bool DesResultats = false;
  uint8_t Variante = 0;
  int32_t h = 0, W = 0, B = 0, R = 0, T = 0;
  int32_t Yb = 0, Y1 = 0, Bande = 0, Biais = 0, Wt = 0, fh = 0, X = 0;
  // The names' column when it is wider than its share (0: its share).
  int32_t Premiere = 0;
  // The report card's entry column when "Bulletin" needs more than a share (0: a share).
  int32_t Derniere = 0;
  // The class's names, cut apart when their column cannot hold them whole.
  mutable TTextesColonne Noms;
  uint32_t N = 0, S = 0, C = 0;
  int32_t Page = 0;
  QString Classe;

  const TypeParametresImpressionResultats& Parametres() const { return ReglagesSimulations(DesResultats); }

  void PreparerPageSimulations() {
    const TypeParametresImpressionResultats& r = Parametres();
    const uint8_t v = Variante;
    PreparerPage(r.MargeGauche[v], r.MargeHaut[v], r.MargeDroite[v], r.MargeBas[v], r.TailleStandard[v],
                 r.NomDuFont[v].EnQString(), r.PiedDePage[v].EnQString());
    h = TaillePolice;
    W = LargeurUtile;
    B = HauteurUtile - h;
    R = 6 * h / 5;
    T = 2 * h;
  }

  int32_t d(uint32_t i) const {
    const int32_t impair = h % 2 != 0 ? 1 : 0;
    if ((Premiere <= 0 && Derniere <= 0) || N <= 1) {
      const uint32_t w = LargeurColonneSimulation(i, N, static_cast<uint32_t>(std::max(Wt, 0)));
      return static_cast<int32_t>(std::min<uint32_t>(w, 1u << 30)) + impair;
    }
    const int32_t premiere =
        Premiere > 0 ? Premiere
                     : static_cast<int32_t>(LargeurColonneSimulation(1, N, static_cast<uint32_t>(std::max(Wt, 0))));
    if (i == 1) return premiere + impair;
    if (Derniere > 0 && i == S + 1) return Derniere + impair;
    const int32_t autres = static_cast<int32_t>(N - 1) - (Derniere > 0 ? 1 : 0);
    return (std::max(Wt, 0) - premiere - std::max(Derniere, 0)) / std::max(autres, 1) + impair;
  }

  // The least margin of a staircase label on each side.
  int32_t Bord() const { return std::max(h / 6, 3); }

  // A staircase label centred over Place: at most Largeur wide at its height, down to the legible
  // floor within the least margins, else cut with "…" there.
  void Etiquette(int32_t x, int32_t y, int32_t Place, int32_t Largeur, const QString& Texte) const {
    if (LargeurTexteAuPlancher(Texte) + 2 > Largeur) Largeur = std::max(Largeur, Place - 2 * Bord());
    QFont police;
    const QString t = TexteAjuste(Texte, Largeur, police);
    Imprimante.Canvas().Font = police;
    ImprimerTexte(x + (Place - LargeurTexte(t)) / 2, y, t);
  }

  int32_t LargeurNomsEleves(int32_t Hauteur) const {
    const int32_t avant = HauteurPoliceImprimante();
    AppliquerHauteurPolice(std::max(Hauteur, 1));
    int32_t largeur = 0;
    if (TypeLigneEleveSimulation* t = ContexteImpressionSimulation.Lignes; t != nullptr) {
      const uint32_t courante = NumeroEnregistrement(t);
      for (uint32_t p = 1; p <= NombreLignesSimulation(); ++p)
        if (AllerLigneSimulation(p)) largeur = std::max(largeur, LargeurTexte(t->Nom.EnQString()));
      if (courante != 0) AllerAEnregistrement(t, courante);
    }
    AppliquerHauteurPolice(avant);
    return largeur;
  }

  // A text at height Hauteur (bold or not), made smaller until it fits Largeur.
  static void Ajuster(int32_t Hauteur, bool Gras, const QString& Texte, int32_t Largeur) {
    Police(Hauteur, Gras);
    ReduirePoliceALargeur(Texte, Largeur);
  }

  void ImprimerEnTeteSimulations() {
    ++Page;
    const QString droite = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"  "_s +
                           Traduire("WinPrAb2Page", u"Page :"_s) + u' ' + QString::number(Page);
    Police(2 * h / 3, false);
    ImprimerLigneEnTete(0, W, 0, QString(), droite);
    N = S + C + 1;
    int32_t L = 0;
    for (uint32_t i = 1; i <= S + 2; ++i)
      L += static_cast<int32_t>(LargeurColonneSimulation(i, N, static_cast<uint32_t>(std::max(W, 0))));
    auto centre = [&](const QString& Texte, int32_t y) {
      int32_t t = T;
      Police(t, false);
      while (LargeurTexte(Texte) > L && t > 1) Police(--t, false);
      ImprimerTexte((L - LargeurTexte(Texte)) / 2, y, Texte);
    };
    centre(Parametres().TitreDePage[Variante].EnQString(), 2 * h);
    centre(Traduire("KalPrSimDeLaClasse", u"de la classe "_s) + Classe, 4 * h);
    Police(T, false);
  }

  void ImprimerTitresColonnesSimulations() {
    const bool avecProfesseur = Parametres().AvecNomProfesseur[Variante] != 0;
    Imprimante.Canvas().Brush = QBrush(Qt::NoBrush);
    int32_t x = 0, ys = Yb;
    for (uint32_t i = 1; i <= N; ++i) {
      const int32_t di = d(i);
      if (i > S + 1) {
        QString matiere, professeur;
        if (AllerServiceSimulation(i - S - 1)) {
          GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
          AllerAEnregistrement(TableServices, ContexteImpressionSimulation.Services.Lignes->Service);
          if (StatutTable == StatutTrouve) {
            const uint32_t m = TableServices->Matiere, p = TableServices->Professeur;
            {
              GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
              AllerAEnregistrement(TableMatieres, m);
              if (StatutTable == StatutTrouve) matiere = TableMatieres->Libelle.EnQString();
            }
            if (p != 0) LibelleProfesseurParId(p, true, true, professeur);
          }
        }
        if (avecProfesseur) {
          Police(std::min(h, di / 4), false);
          ReduirePoliceALargeur(matiere, Bande);
          DessinerTexteIncline(x, Yb, di - di / 3, Bande - di / 3, di / 3, 45, matiere);
          Police(std::min(h, di / 4), false);
          ReduirePoliceALargeur(professeur, Bande);
          DessinerTexteIncline(x, Yb, di + di / 3, Bande + di / 3, di / 3, 45, professeur);
        } else {
          Police(std::min(h, di / 2), false);
          ReduirePoliceALargeur(matiere, Bande);
          DessinerTexteIncline(x, Yb, di, Bande, di / 3, 45, matiere);
        }
        DessinerParallelogramme(Biais, x, Yb, di, Bande);
        AllerA(x, Yb);
        TracerVers(x, B);
      } else {
        AllerA(x, ys);
        TracerVers(x, B);
      }
      ys += R;
      x += di;
    }
    X = x;

    // The staircase: every entry's line runs from its own column to the right end.
    x = 0;
    ys = Yb;
    const int32_t retrait = 2 * (h / 2);
    for (uint32_t i = 1; i <= S + 1; ++i) {
      const int32_t di = d(i);
      Police(h, true);
      if (i == 1) {
        DessinerRectangle(0, Yb, di, B);
        const QString eleve = Traduire("KalPrSimELEVE", u"ELEVE"_s);
        Ajuster(h, true, eleve, di - retrait);
        ImprimerTexte((di - LargeurTexte(eleve)) / 2, Yb + static_cast<int32_t>(S) * R / 4, eleve);
      } else {
        const uint32_t entree = i - 1;
        DessinerRectangle(x, ys, X, B);
        if (EstBulletin(entree)) {
          Etiquette(x, ys + R / 4, di, di - retrait, Traduire("KalPrSimBulletin", u"Bulletin"_s));
        } else {
          // Over its own column and the next entry's.
          const int32_t place = di + d(i + 1);
          Etiquette(x, ys + R / 4, place, place - retrait, NomColonneSimulation(entree));
        }
        Police(h, true);
        // The service columns start after the entry columns left of this line's end.
        int32_t premier = x;
        for (uint32_t j = i; j <= S + 1; ++j) premier += d(j);
        for (uint32_t f = 1; f <= C; ++f) {
          const QString coefficient = TexteCoefficientSimulation(CoefficientColonneSimulation(entree, f));
          const int32_t dc = d(S + 1 + f);
          const int32_t xf = premier + static_cast<int32_t>(f - 1) * dc;
          if (coefficient == u"0"_s) {
            Remplir(xf + 4, ys + 6, xf + dc, ys + R, QColor(255, 255, 0));
            continue;
          }
          ImprimerTexte(xf + (dc - LargeurTexte(coefficient)) / 2, ys + R / 4, coefficient);
        }
        ys += R;
      }
      x += di;
    }
    Yb = ys;
    Police(h, false);
  }

  int32_t ImprimerEnTeteTableauSimulations() {
    S = NombreEntrees();
    C = NombreServices();
    const uint32_t n0 = S + C + 2;
    Police(h, false);
    const int32_t nw = LargeurNomsEleves(h) + h;
    if (((W - nw) / 2) / static_cast<int32_t>(n0) < h) Police(((W - nw) / 2) / static_cast<int32_t>(n0), false);
    Yb = LargeurTexte(u"AAAAAAAAAAAAAAAAAAA"_s) + h;
    Police(h, false);
    Bande = Yb - h;
    Biais = Bande;
    Wt = W + h - Biais;
    int32_t c0 = (W + h - Biais - nw) / static_cast<int32_t>(n0 - 1);
    // The names' column as wide as the widest name at the legible floor (at the standard height
    // when it fits), as far as every other column keeps its figures whole at the floor; a name
    // still too wide is cut where it parts from the class's other names.
    Premiere = 0;
    {
      QStringList noms;
      TypeLigneEleveSimulation* t = ContexteImpressionSimulation.Lignes;
      const uint32_t courante = t != nullptr ? NumeroEnregistrement(t) : 0;
      for (uint32_t p = 1; t != nullptr && p <= NombreLignesSimulation(); ++p)
        if (AllerLigneSimulation(p)) noms << t->Nom.EnQString();
      if (courante != 0) AllerAEnregistrement(t, courante);
      Noms.Fixer(noms);
    }
    const uint32_t n = S + C + 1;
    const int32_t part = static_cast<int32_t>(LargeurColonneSimulation(1, n, static_cast<uint32_t>(std::max(Wt, 0))));
    const int32_t plancher = HauteurPlancherImprimee();
    Police(plancher, true);
    const int32_t autre = std::max(LargeurTexte(u"(20,00)"_s), LargeurTexte(u" 20,00"_s)) + h / 2 + 2 * std::max(h / 3, 3) + 1;
    const int32_t besoin = std::max(LargeurNomsEleves(std::min(h, plancher)),
                                    LargeurTexte(Traduire("KalPrSimMOYENNEDELACLASSE", u"MOYENNE DE LA CLASSE"_s))) +
                           2 * (h / 2) + h / 2;
    Police(h, true);
    const int32_t bulletin = LargeurTexteAuPlancher(Traduire("KalPrSimBulletin", u"Bulletin"_s)) + 2 * Bord() + 2;
    if (n > 1 && besoin > part)
      Premiere = std::max(part, std::min(besoin, Wt - static_cast<int32_t>(n - 2) * autre - std::max(autre, bulletin)));
    // "Bulletin" whole at the floor in its column where its share is too narrow: what it lacks
    // comes from the names' column beyond the widest name, then from the other columns beyond
    // their figures' need, then from the names' column again (its names cut apart past it).
    Derniere = 0;
    if (n > 2) {
      const int32_t premiere = Premiere > 0 ? Premiere : part;
      const int32_t partage = (Wt - premiere) / static_cast<int32_t>(n - 1);
      const int32_t manque = bulletin - partage;
      const int32_t desNoms = std::clamp(premiere - besoin, 0, std::max(manque, 0));
      const int32_t desAutres =
          std::clamp(manque - desNoms, 0, static_cast<int32_t>(n - 2) * std::max(partage - autre, 0));
      const int32_t noms = premiere - std::max(manque - desAutres, 0);
      if (manque > 0 && noms >= bulletin) {
        Derniere = bulletin;
        Premiere = noms;
      }
    }
    N = n;
    if (Premiere > 0 || Derniere > 0) {
      // A column of the common width: the first entry's, or the first service's when that entry is the report card's.
      const uint32_t commune = Derniere > 0 && S == 1 ? 3 : 2;
      c0 = std::min(c0, d(commune) - (h % 2 != 0 ? 1 : 0));
    }
    Police(h, false);
    ReduirePoliceAuPlancher(u" 20,00"_s, c0);
    fh = HauteurPoliceImprimante();
    ImprimerEnTeteSimulations();
    Police(h, false);
    ImprimerTitresColonnesSimulations();
    Police(h, false);
    Y1 = Yb;
    return Y1;
  }

  void Fond(int32_t y, uint8_t& Alternance) const {
    if (Alternance == 2) return;
    QColor couleur(Qt::white);
    if (Alternance == 1) couleur = Imprimante.EstCouleur() ? QColor(255, 255, 0) : QColor(208, 255, 255);
    Alternance = Alternance == 1 ? 0 : 1;
    Remplir(h / 2, y - h / 5, Wt, y + R - h / 5, couleur);
  }

  // A figure ending a third of a line's height before the grid line that closes its cell (the
  // entries' lines are 3 pixels wide), smaller when the cell cannot hold it clear of both lines.
  void Chiffre(int32_t x, int32_t Largeur, int32_t y, const QString& Texte, bool Gras) const {
    if (Texte.isEmpty()) return;
    Police(fh, Gras);
    const int32_t marge = std::max(h / 3, 3);
    const int32_t place = Largeur - 2 * marge;
    if (LargeurTexte(Texte) > place) ReduirePoliceAuPlancher(Texte, std::max(place, 1));
    ImprimerTexte(x + Largeur - h / 2 - marge - LargeurTexte(Texte), y, Texte);
  }

  void ImprimerLigneEleveSimulations(int32_t y, uint8_t& Alternance) const {
    Fond(y, Alternance);
    Imprimante.Canvas().Brush = QBrush(Qt::NoBrush);
    int32_t x = h / 2;
    const int32_t retrait = 2 * (h / 2);
    for (uint32_t i = 1; i <= N; ++i) {
      const int32_t di = d(i);
      if (i == 1) {
        // Whole down to the legible floor, else cut as the other names of the class require.
        Police(h, false);
        const TColonneDeNoms colonne(&Noms, nullptr);
        ImprimerTexteTronque(di - retrait, x, y, ContexteImpressionSimulation.Lignes->Nom.EnQString(), CoupeNom);
      } else if (i <= S + 1) {
        Chiffre(x, di, y, TexteMoyenneSimuleeEleve(i - 1), MeilleureMoyenneSimulee(i - 1));
      } else {
        Chiffre(x, di, y, TexteMoyenneServiceEleve(i - S - 1), false);
      }
      x += di;
    }
    Police(h, false);
  }

  void ImprimerLigneMoyenneClasseSimulations(int32_t y, uint8_t& Alternance) const {
    Fond(y, Alternance);
    Imprimante.Canvas().Brush = QBrush(Qt::NoBrush);
    int32_t x = h / 2;
    const int32_t retrait = 2 * (h / 2);
    for (uint32_t i = 1; i <= N; ++i) {
      const int32_t di = d(i);
      if (i == 1) {
        const QString texte = Traduire("KalPrSimMOYENNEDELACLASSE", u"MOYENNE DE LA CLASSE"_s);
        Police(h, true);
        ImprimerTexteTronqueADroite(di - retrait, x + di - retrait, y, texte);
      } else if (i <= S + 1) {
        Chiffre(x, di, y, TexteMoyenneClasseSimulation(i - 1), true);
      } else {
        Chiffre(x, di, y, TexteMoyenneClasseService(i - S - 1), true);
      }
      x += di;
    }
    Police(h, false);
  }

  void ImprimerGrilleSimulations() const {
    int32_t x = 0;
    for (uint32_t i = 1; i <= N + 1; ++i) {
      Imprimante.Canvas().Pen.setWidth(i >= 2 && i <= S + 2 ? 3 : 1);
      AllerA(x, Y1);
      TracerVers(x, B);
      if (i <= N) x += d(i);
    }
    Imprimante.Canvas().Pen.setWidth(1);
    DessinerLigne(0, x, Y1);
    DessinerLigne(0, x, B);
    Police(h, false);
    Imprimante.Canvas().Brush = QBrush(Qt::white);
  }

  void ImprimerLegendeMeilleureMoyenne() const {
    Imprimante.Canvas().Brush = QBrush(Qt::NoBrush);
    const QString note = Traduire("KalPrSimMeilleureMoyenne", u"* Meilleur moyenne simulée en gras"_s);
    ImprimerTexte(W - LargeurTexte(note), B + h, note);
    Imprimante.Canvas().Brush = QBrush(Qt::white);
  }

  void ImprimerPiedDePageSimulations() const { ImprimerPiedDePage(Parametres().PiedDePage[Variante].EnQString(), 0, W); }

  void Fermer() const {
    ImprimerGrilleSimulations();
    ImprimerLegendeMeilleureMoyenne();
    ImprimerPiedDePageSimulations();
    if (Page > 1) ApercuSansZoom = 1;
  }
};

// Restores the model's context however the engine ends.
struct GardeImpressionSimulation {
  ~GardeImpressionSimulation() { RestaurerContexteVisualisationSimulation(); }
};

}  // namespace

void UtiliserContexteImpressionSimulation() {
  if (ContexteImpressionSimulationActif) RestaurerContexteVisualisationSimulation();
  ContexteSauve.emplace(&ContexteImpressionSimulation);
  ContexteImpressionSimulationActif = true;
}

void RestaurerContexteVisualisationSimulation() {
  if (!ContexteImpressionSimulationActif) return;
  ViderVisualisationSimulation();
  ContexteSauve.reset();
  ContexteImpressionSimulationActif = false;
}

uint32_t LargeurColonneSimulation(uint32_t i, uint32_t n, uint32_t Total) {
  if (n == 0) return 0;
  // Four shares for the names, but never more than half: with four columns the others would
  // get nothing, with five to seven less than a figure.
  const uint32_t premiere = n <= 3 ? Total / n : std::min(4 * (Total / n), Total / 2);
  if (i == 1) return premiere;
  return n > 1 ? (Total - premiere) / (n - 1) : 0;
}

bool CollecterClassesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index) {
  ViderEnsemble(Ensemble);
  Index = 2;
  // The pages are the classes of the class list, whatever list opened the dialog.
  if (Demande.Onglet != OngletResultats || Demande.Liste == ListeEleves || TableClasses == nullptr) return false;
  // A teacher's pages are only those of the classes the request may print.
  if (Demande.Choix == ChoixSelection) {
    const TypeTableauIndices& s = Demande.Selection(ListeClasses);
    for (uint32_t i = 1; i <= s.Nombre; ++i)
      if (ClasseImprimable(Demande, s[i])) AjouterElement(s[i], Ensemble);
  } else if (Demande.Choix == ChoixTout) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    PremierEnregistrement(TableClasses, 2);
    if (StatutTable > 0) EnregistrementSuivant(TableClasses, 2);
    for (; StatutTable > 0; EnregistrementSuivant(TableClasses, 2))
      if (ClasseImprimable(Demande, NumeroEnregistrement(TableClasses)))
        AjouterElement(PositionDansIndex(TableClasses, 2), Ensemble);
  }
  return Ensemble.Nombre > 0;
}

void MoteurSimulations(const TDemandeImpression& Demande) {
  PageSimulations p;
  p.DesResultats = ReglagesDesResultats(Demande.Liste);
  p.Variante = VarianteReglagesSimulations(p.DesResultats);
  const bool tout = Demande.Choix == ChoixTout;
  OrienterImprimante(p.Parametres().Portrait[p.Variante]);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  TypeTableauIndices classes;
  InitialiserEnsemble(classes);
  struct Liberer {
    TypeTableauIndices& E;
    ~Liberer() { LibererEnsemble(E); }
  } liberer{classes};
  CommencerImpression();
  struct Fin {
    ~Fin() { TerminerImpression(1); }
  } fin;
  p.PreparerPageSimulations();
  ImprimerMarqueProduit();
  uint8_t index = 2;
  CollecterClassesAImprimer(Demande, classes, index);
  // The rows print in the order of the screen's view (its own context while it is hidden).
  const int32_t tri = Demande.ColonneTriSimulation;
  GardeImpressionSimulation garde;
  bool entamee = false;
  for (uint32_t k = 1; k <= classes.Nombre; ++k) {
    TraiterMessagesEnAttente();
    if (!ImpressionAPoursuivre()) continue;
    UtiliserContexteImpressionSimulation();
    if (tout)
      AllerAPosition(TableClasses, 2, classes[k]);
    else
      AllerAEnregistrement(TableClasses, classes[k]);
    if (StatutTable <= 0) continue;
    const uint32_t classe = NumeroEnregistrement(TableClasses);
    p.Classe = TableClasses->Nom.EnQString();
    if (entamee) {
      TerminerPageImpression(0);
      ImprimerMarqueProduit();
    }
    entamee = true;
    TypeTableauIndices une;
    InitialiserEnsemble(une);
    AjouterElementEnFin(classe, une);
    CalculerVisualisationSimulation(une);
    LibererEnsemble(une);
    ContexteImpressionSimulation.ColonneTri = tri;
    TrierVisualisationSimulation();

    Police(p.T, false);
    int32_t y = p.ImprimerEnTeteTableauSimulations();
    uint8_t alternance = p.Parametres().SansFondAlterne[p.Variante] != 0 ? 2 : 1;
    const uint32_t lignes = NombreLignesSimulation();
    for (uint32_t r = 1; r <= lignes; ++r) {
      if (y >= p.B - 3 * p.h) {
        p.Fermer();
        TerminerPageImpression(0);
        ImprimerMarqueProduit();
        Police(p.T, false);
        y = p.ImprimerEnTeteTableauSimulations();
      }
      if (y == p.Y1) y = p.Y1 + p.R / 2;
      if (!AllerLigneSimulation(r)) continue;
      Police(p.h, false);
      p.ImprimerLigneEleveSimulations(y, alternance);
      y += p.R;
    }
    DessinerLigne(0, p.Wt, y);
    y += p.R / 2;
    Police(p.h, false);
    p.ImprimerLigneMoyenneClasseSimulations(y, alternance);
    p.Fermer();
  }
  RestaurerContexteVisualisationSimulation();
  DernierePageImprimee();
  MontrerDernierApercu();
}

void ImprimerSimulations(const TDemandeImpression& Demande) {
  PatienterImpression(VekCanvasDestination.SurImprimante()
                          ? Traduire("KalPrSimImpressionEnCours", u"Impression en cours ..."_s)
                          : Traduire("KalPrSimVeuillezTraitementEnCours", u"Traitement en cours ..."_s),
                      [&Demande] { MoteurSimulations(Demande); }, Demande.Copies);
}
