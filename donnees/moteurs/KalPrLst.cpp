#include "KalPrLst.h"

#include "KalPrChoix.h"
#include "Kalprutl.h"

#include "AjustementTexte.h"

#include "KalAffEleve.h"
#include "KalTextesListes.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalParametresImpression.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "Comparai.h"
#include "Messages.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "Interaction.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

TypeLigneMatiere* TableLigneMatiere = nullptr;
int32_t LargeurReference = 600;
std::vector<BandeListe> DernieresBandesListe;
std::vector<int32_t> DernieresLargeursListe;

namespace {

enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

using TexteCellule = std::function<QString()>;

// A printed column: its title, its catalogue width, its cell text, whether it names the student
// (narrowed first, cut as on screen), whether it opens each band, and the names of its rows.
struct ColonneImprimee {
  QString Titre;
  int32_t Largeur = 0;
  TexteCellule Texte;
  bool Nomme = false;
  bool Repete = false;
  TTextesColonne Noms;
};

QString Texte(void (*Procedure)(QString&)) {
  QString t;
  Procedure(t);
  return t;
}

// The cell text of a student column, by the word after its prefix.
TexteCellule CelluleEleve(const QString& Mot) {
  if (const auto procedure = ProcedureColonneEleve(Mot)) return [procedure] { return Texte(procedure); };
  return {};
}

QString NotationGroupeOuClasse(uint8_t Type) {
  QString t;
  LibelleTypeNotation(Type, t);
  return t;
}

// The cell text of a column of a print kind, empty for a column no list prints.
TexteCellule Cellule(uint8_t Genre, const QString& Nom) {
  switch (Genre) {
    case GenreMatieresImpression:
      if (Nom == u"ColMatiereCode") return [] { return TableLigneMatiere->Code.EnQString(); };
      if (Nom == u"ColMatiereLibelle") return [] { return TableLigneMatiere->Libelle.EnQString(); };
      if (Nom == u"ColMatiereEquivalence") return [] { return TableLigneMatiere->MetaMatiere.EnQString(); };
      return {};
    case GenreProfesseursImpression:
      if (Nom == u"ColProfCiv") return [] { return TexteProfCiv(); };
      if (Nom == u"ColProfNom") return [] { return TableProfesseurs->Nom.EnQString(); };
      if (Nom == u"ColProfPrenom") return [] { return TableProfesseurs->Prenom.EnQString(); };
      return {};
    case GenreGroupesImpression:
      if (Nom == u"ColGroupeNom") return [] { return TableGroupes->Nom.EnQString(); };
      if (Nom == u"ColGroupeClasse") return [] { return TexteGroupeClasse(); };
      if (Nom == u"ColGroupeEffectif") return [] { return QString::number(NombreElevesVusDuGroupe()); };
      if (Nom == u"ColGroupeNotation") return [] { return NotationGroupeOuClasse(TableGroupes->TypeNotation); };
      return {};
    case GenreClassesImpression:
      if (Nom == u"ColClasseNom") return [] { return TableClasses->Nom.EnQString(); };
      if (Nom == u"ColClasseEffectif") return [] { return QString::number(NombreElevesDeLaClasse()); };
      if (Nom == u"ColClasseNiveau") return [] { return TexteClasseNiveau(*TableClasses); };
      if (Nom == u"ColClasseNotation") return [] { return NotationGroupeOuClasse(TableClasses->TypeNotation); };
      if (Nom == u"ColClasseProfPrincipal") return [] { return TexteClasseProfPrincipal(*TableClasses); };
      if (Nom == u"ColClasseBulletin") return [] { return TexteClasseBulletin(*TableClasses); };
      if (Nom == u"ColClasseDateConseil") return [] { return TexteClasseDateConseil(*TableClasses); };
      return {};
    case GenreElevesImpression:
      return Nom.startsWith(u"ColEleve") ? CelluleEleve(Nom.mid(8)) : TexteCellule{};
    case GenreElevesDesGroupes:
      return Nom.startsWith(u"ColGEleve") ? CelluleEleve(Nom.mid(9)) : TexteCellule{};
    case GenreElevesDesClasses:
      return Nom.startsWith(u"ColCEleve") ? CelluleEleve(Nom.mid(9)) : TexteCellule{};
    default:
      return {};
  }
}

// The allowed and shown columns of the kind in rank order. Each further band opens with the
// student's name and first name, or with the list's first column.
std::vector<ColonneImprimee> ColonnesImprimees(uint8_t Genre) {
  const bool eleves = Genre == GenreElevesImpression || Genre == GenreElevesDesGroupes || Genre == GenreElevesDesClasses;
  std::vector<ColonneImprimee> colonnes;
  bool repetees = false;
  for (const TypeColonne& c : ColonnesDuGenre(Genre)) {
    if ((c.Drapeaux & ColonneAutorisee) == 0 || (c.Drapeaux & ColonneAffichee) == 0) continue;
    const QString nom = c.Nom.EnQString();
    const bool nomme = eleves && (nom.endsWith(u"EleveNom") || nom.endsWith(u"ElevePrenom") || nom.endsWith(u"EleveClasse"));
    const bool repete = eleves && (nom.endsWith(u"EleveNom") || nom.endsWith(u"ElevePrenom"));
    repetees = repetees || repete;
    colonnes.push_back({c.TitreLong.EnQString(), c.Largeurs[IndiceLargeurImpression], Cellule(Genre, nom), nomme, repete, {}});
  }
  if (!repetees && !colonnes.empty()) colonnes.front().Repete = true;
  return colonnes;
}

// Makes the record current and calls Imprimer while it is; false when the record is gone.
using RangeeCourante = std::function<bool(uint32_t Numero, const std::function<void()>& Imprimer)>;

// ---- Page furniture ----

struct Page {
  uint8_t Variante = 0;
  uint8_t Genre = 0;
  std::vector<ColonneImprimee> Colonnes;
  std::vector<BandeListe> Bandes;
  // The band the page being drawn prints.
  std::size_t Bande = 0;
  int32_t Numero = 0;
  QString Titre;

  int32_t h() const { return TaillePolice; }
  int32_t Pas() const { return 6 * TaillePolice / 5; }

  void Police(int32_t Hauteur, bool Gras, bool Souligne) {
    Imprimante.Canvas().Font.setBold(Gras);
    Imprimante.Canvas().Font.setItalic(false);
    Imprimante.Canvas().Font.setUnderline(Souligne);
    AppliquerHauteurPolice(std::max(Hauteur, 1));
  }

  void EnTete() {
    ++Numero;
    const int32_t W = LargeurUtile;
    Police(h(), false, false);
    const QString droite = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"  "_s +
                           Traduire("KalPrLstPage", u"Page"_s) + u' ' + QString::number(Numero);
    ImprimerLigneEnTete(0, W, 0, NomEtablissement.EnQString(), droite);
    Police(2 * h(), false, false);
    ReduirePoliceALargeur(Titre, W);
    // Underlined below its descenders, the line clear of its letters and of the column titles
    // under it: the title a quarter of a line higher for it.
    const int32_t x = (W - LargeurTexte(Titre)) / 2, y = 2 * h() - h() / 4;
    ImprimerTexte(x, y, Titre);
    if (!Titre.isEmpty()) DessinerLigne(x, x + LargeurTexte(Titre), y + HauteurTexte(Titre));
    Police(h(), false, false);
  }

  // The cells are inset by 20 pixels on either side, a title leaves as much before the next line.
  static constexpr int32_t Retrait = 20;
  // The fitting writes a text as it is when its width and 2 pixels fit.
  static constexpr int32_t Jeu = 2;

  // What a title needs on one line in the current font, or at the floor on one line or two (the
  // second line from one of its blanks, as ImprimerTitreColonne sets it).
  static int32_t BesoinTitre(const QString& Titre, bool AuPlancher) {
    if (Titre.isEmpty()) return 0;
    const auto largeur = [AuPlancher](const QString& t) { return AuPlancher ? LargeurTexteAuPlancher(t) : LargeurTexte(t); };
    int32_t besoin = largeur(Titre);
    if (AuPlancher)
      for (qsizetype i = Titre.indexOf(u' '); i >= 0; i = Titre.indexOf(u' ', i + 1)) {
        const QString a = Titre.left(i).trimmed(), b = Titre.mid(i + 1).trimmed();
        if (!a.isEmpty() && !b.isEmpty()) besoin = std::min(besoin, std::max(largeur(a), largeur(b)));
      }
    return besoin + Jeu + Retrait;
  }

  // The narrowest width from De to A at which the column's names, cut as on screen, print no
  // two alike (A when no narrower one does).
  static int32_t LargeurNomsDistincts(ColonneImprimee& Colonne, const QStringList& Textes, int32_t De, int32_t A) {
    const auto distincts = [&](int32_t Largeur) {
      const TColonneDeNoms noms(&Colonne.Noms, nullptr);
      QSet<QString> formes;
      for (const QString& t : Textes) {
        QFont police;
        formes.insert(TexteAjuste(t, Largeur - 2 * Retrait, police, CoupeNom));
      }
      return formes.size() == Textes.size();
    };
    if (distincts(De)) return De;
    while (A - De > 1) {
      const int32_t milieu = De + (A - De) / 2;
      (distincts(milieu) ? A : De) = milieu;
    }
    return A;
  }

  // The bands and widths of the columns for these rows, from what their titles and texts need
  // in the list's font and at the legible floor.
  void Disposer(const std::vector<uint32_t>& Records, const RangeeCourante& Courant) {
    const std::size_t n = Colonnes.size();
    std::vector<QStringList> textes(n);
    for (std::size_t k = 0; k < Records.size(); ++k)
      Courant(Records[k], [&] {
        for (std::size_t i = 0; i < n; ++i)
          if (Colonnes[i].Texte) textes[i] << Colonnes[i].Texte();
      });
    std::vector<BesoinColonneListe> besoins(n);
    for (std::size_t i = 0; i < n; ++i) {
      ColonneImprimee& c = Colonnes[i];
      textes[i].removeDuplicates();
      BesoinColonneListe& b = besoins[i];
      b.Largeur = LargeurImprimee(c.Largeur, LargeurUtile);
      b.Nomme = c.Nomme;
      b.Repete = c.Repete;
      Police(h(), true, false);
      b.Entier = BesoinTitre(c.Titre, false);
      const int32_t titre = BesoinTitre(c.Titre, true);
      b.Plancher = titre;
      Police(h(), false, false);
      for (const QString& t : textes[i]) {
        if (t.isEmpty()) continue;
        b.Entier = std::max(b.Entier, LargeurTexte(t) + Jeu + 2 * Retrait);
        b.Plancher = std::max(b.Plancher, LargeurTexteAuPlancher(t) + Jeu + 2 * Retrait);
      }
      // Names may be cut as on screen down to two thirds of what they need whole, never past
      // their title nor so far that two of them print alike.
      b.Minimum = c.Nomme ? std::max(titre, 2 * b.Plancher / 3) : b.Plancher;
      if (c.Nomme) {
        c.Noms.Fixer(textes[i]);
        b.Minimum = LargeurNomsDistincts(c, textes[i], b.Minimum, std::max(b.Minimum, b.Plancher));
      }
    }
    Bandes = BandesColonnesListe(besoins, LargeurUtile);
    Bande = 0;
    DernieresBandesListe = Bandes;
    DernieresLargeursListe = Bandes.front().Largeurs;
  }

  void TitresColonnes() {
    const int32_t W = LargeurUtile, H = HauteurUtile;
    Police(h(), false, false);
    Imprimante.Canvas().Brush = QBrush(Qt::white);
    DessinerRectanglePlein(0, 6 * h(), W, H);
    // The texts are drawn over the table without a background of their own.
    Imprimante.Canvas().Brush = QBrush(Qt::NoBrush);
    Police(h(), true, false);
    const BandeListe& bande = Bandes[Bande];
    int32_t x = 0;
    for (std::size_t k = 0; k < bande.Colonnes.size(); ++k) {
      if (x >= W) break;
      const int32_t l = bande.Largeurs[k];
      // The room between the page title and the column titles takes a title's first line.
      ImprimerTitreColonne(std::max(0, std::min(l, W - x) - Retrait), x, 5 * h(), h(), Colonnes[bande.Colonnes[k]].Titre);
      x += l;
      if (x < W) {
        AllerA(x, 6 * h());
        TracerVers(x, H);
      }
    }
    Police(h(), false, false);
  }

  void Ligne(int32_t y) {
    const int32_t W = LargeurUtile;
    const BandeListe& bande = Bandes[Bande];
    int32_t x = 0;
    for (std::size_t k = 0; k < bande.Colonnes.size(); ++k) {
      if (x + Retrait >= W) break;
      const int32_t l = bande.Largeurs[k];
      int32_t n = std::min(l, W - x);
      if (n > 2 * Retrait) n -= 2 * Retrait;
      ColonneImprimee& c = Colonnes[bande.Colonnes[k]];
      if (c.Texte) {
        if (c.Nomme) {
          // Cut in its middle, never as another student's reads.
          const TColonneDeNoms noms(&c.Noms, nullptr);
          ImprimerTexteTronque(n, x + Retrait, y, c.Texte(), CoupeNom);
        } else {
          ImprimerTexteTronque(n, x + Retrait, y, c.Texte());
        }
      }
      x += l;
    }
  }

  void PiedDePage() {
    const int32_t W = LargeurUtile;
    Police(h(), false, false);
    QString reste = ParametresImpressionListes.PiedDePage[Variante].EnQString(), paragraphe;
    int i = 0;
    while (i < 5 && !(reste.isEmpty() && paragraphe.isEmpty())) {
      if (paragraphe.isEmpty()) ExtraireLigne(reste, paragraphe);
      QString ligne;
      bool motSeul = false;
      while (!paragraphe.isEmpty()) {
        const qsizetype blanc = paragraphe.indexOf(u' ');
        const QString mot = blanc < 0 ? paragraphe : paragraphe.left(blanc + 1);
        if (LargeurTexte(ligne) + LargeurTexte(mot) >= W) {
          // A word wider than the whole line is printed smaller or cut rather than never.
          if (ligne.isEmpty()) {
            ligne = mot;
            motSeul = true;
            paragraphe.remove(0, mot.size());
          }
          break;
        }
        ligne += mot;
        paragraphe.remove(0, mot.size());
      }
      ++i;
      if (motSeul)
        ImprimerTexteTronque(W - 1, 0, HauteurUtile + i * h(), ligne);
      else
        ImprimerTexte(0, HauteurUtile + i * h(), ligne);
    }
  }

  void Debuter() {
    ImprimerMarqueProduit();
    EnTete();
    TitresColonnes();
  }
};

void PreparerPageListe(uint8_t v) {
  const TypeParametresImpressionListes& p = ParametresImpressionListes;
  PreparerPage(p.MargeGauche[v], p.MargeHaut[v], p.MargeDroite[v], p.MargeBas[v], p.TailleStandard[v],
               p.NomDuFont[v].EnQString(), p.PiedDePage[v].EnQString());
  DecalageX = 0;
}

// Opens the job; the job is ended however the engine leaves.
struct Travail {
  Travail(uint8_t v, const QString& Titre) {
    OrienterImprimante(ParametresImpressionListes.Portrait[v]);
    Imprimante.Title = Titre;
    CommencerImpression();
    PreparerPageListe(v);
    Imprimante.Canvas().Brush = QBrush(Qt::NoBrush);
  }
  ~Travail() {
    TerminerImpression(1);
    Imprimante.Canvas().Brush = QBrush(Qt::white);
  }
  Travail(const Travail&) = delete;
  Travail& operator=(const Travail&) = delete;
};

// Ends the page and begins the next one, of band b, its rows from the top.
void PageSuivante(Page& p, std::size_t b, int32_t& y) {
  p.PiedDePage();
  TerminerPageImpression(0);
  p.Bande = b;
  p.Debuter();
  y = 7 * p.h();
}

// Prints the rows of the records from y, the page's band begun; a new page when the bottom limit
// is reached and rows remain. The rows of a page are printed band after band, each band on a
// page of its own. False when the run was stopped.
bool ImprimerLignes(Page& p, const std::vector<uint32_t>& Records, const RangeeCourante& Courant, int32_t& y) {
  std::size_t debut = 0;
  while (debut < Records.size()) {
    std::size_t fin = debut;
    for (std::size_t b = 0; b < p.Bandes.size(); ++b) {
      if (b > 0) PageSuivante(p, b, y);
      std::size_t i = debut;
      while (i < Records.size()) {
        TraiterMessagesEnAttente();
        if (!ImpressionAPoursuivre()) return false;
        if (Courant(Records[i], [&] { p.Ligne(y); })) y += p.Pas();
        ++i;
        if (y >= HauteurUtile - p.h()) break;
      }
      fin = i;
    }
    debut = fin;
    if (debut < Records.size()) PageSuivante(p, 0, y);
  }
  // A list without rows still shows the titles of every band.
  for (std::size_t b = 1; Records.empty() && b < p.Bandes.size(); ++b) PageSuivante(p, b, y);
  return true;
}

void MoteurListe(uint8_t v, uint8_t Genre, const QString& TitreTravail, const std::vector<uint32_t>& Records,
                 const RangeeCourante& Courant) {
  Travail travail(v, TitreTravail);
  Page p;
  p.Variante = v;
  p.Genre = Genre;
  p.Colonnes = ColonnesImprimees(Genre);
  p.Titre = ParametresImpressionListes.TitreDePage[v].EnQString();
  p.Disposer(Records, Courant);
  p.Debuter();
  int32_t y = 7 * p.h();
  if (!ImprimerLignes(p, Records, Courant, y)) return;
  p.PiedDePage();
  if (!VekCanvasDestination.SurImprimante()) TerminerPageImpression(1);
}

template <class T>
bool Courant(T* Table, uint32_t Numero) {
  AllerAEnregistrement(Table, Numero);
  return StatutTable == StatutTrouve;
}

template <class T>
RangeeCourante RangeeDe(T* Table) {
  return [Table](uint32_t n, const std::function<void()>& Imprimer) {
    if (!Courant(Table, n)) return false;
    Imprimer();
    return true;
  };
}

// The records of a list's rows in its order, those of the selection set only when Selection
// is given.
std::vector<uint32_t> LignesTri(const std::vector<uint32_t>& Lignes, const TypeTableauIndices* Selection) {
  std::vector<uint32_t> v;
  for (const uint32_t n : Lignes)
    if (Selection == nullptr || ContientElement(n, *Selection)) v.push_back(n);
  return v;
}

template <class T>
std::vector<uint32_t> ParIndex(T* Table, uint32_t Index, bool SansLePremier, const TypeTableauIndices* Selection) {
  std::vector<uint32_t> v;
  if (Table == nullptr) return v;
  GardePosition garde(Table, PileTable(Table));
  for (PremierEnregistrement(Table, Index); StatutTable > 0; EnregistrementSuivant(Table, Index)) {
    const uint32_t n = NumeroEnregistrement(Table);
    if (SansLePremier && n == 1) continue;
    if (Selection == nullptr || ContientElement(n, *Selection)) v.push_back(n);
  }
  return v;
}

const TypeTableauIndices* SelectionSiChoisie(const TDemandeImpression& Demande, uint8_t Liste) {
  return Demande.Choix == ChoixSelection ? &Demande.Selection(Liste) : nullptr;
}

// Index-2 positions of a document set turned into record numbers.
template <class T>
std::vector<uint32_t> Records(const TDemandeImpression& Demande, T* Table,
                              bool (*Ensemble)(const TDemandeImpression&, TypeTableauIndices&)) {
  std::vector<uint32_t> v;
  TypeTableauIndices positions;
  if (Table != nullptr && Ensemble(Demande, positions)) {
    GardePosition garde(Table, PileTable(Table));
    for (uint32_t i = 1; i <= positions.Nombre; ++i) {
      AllerAPosition(Table, 2, positions[i]);
      if (StatutTable > 0) v.push_back(NumeroEnregistrement(Table));
    }
  }
  LibererEnsemble(positions);
  return v;
}

// Classes or groups: with "Tout" while not all are extracted, every one in name order;
// otherwise the rows of the list on screen in its order, as the choice filters them.
template <class T, class Extrait>
std::vector<uint32_t> ClassesOuGroupes(const TDemandeImpression& Demande, T* Table, uint8_t Liste,
                                       bool (*Ensemble)(const TDemandeImpression&, TypeTableauIndices&),
                                       const std::vector<uint32_t>& LignesListe, Extrait EstExtrait) {
  if (Table == nullptr) return {};
  bool toutesExtraites = true;
  {
    GardePosition garde(Table, PileTable(Table));
    for (PremierEnregistrement(Table, 0); StatutTable > 0; EnregistrementSuivant(Table, 0))
      if (NumeroEnregistrement(Table) != 1 && !EstExtrait(*Table)) toutesExtraites = false;
  }
  if ((Demande.Choix == ChoixTout && !toutesExtraites) || LignesListe.empty()) return Records(Demande, Table, Ensemble);
  std::vector<uint32_t> v;
  GardePosition garde(Table, PileTable(Table));
  for (uint32_t n : LignesListe) {
    if (n == 1 || !Courant(Table, n)) continue;
    if (Demande.Choix == ChoixSelection && !ContientElement(n, Demande.Selection(Liste))) continue;
    if (Demande.Choix == ChoixExtraction && !EstExtrait(*Table)) continue;
    v.push_back(n);
  }
  return v;
}

// The work table of one subject row, freed however the row ends.
struct LigneMatiere {
  LigneMatiere() {
    CreerTable(TableLigneMatiere, 0, 1);
    DefinirIndex(TableLigneMatiere, 1, 1, false);
    DefinirCle(TableLigneMatiere, 1, 1, &TableLigneMatiere->Cle, sizeof TableLigneMatiere->Cle, ComparaisonEntiers);
    AjouterLigneMatiere(TableLigneMatiere);
  }
  ~LigneMatiere() {
    DetruireTable(TableLigneMatiere);
    TableLigneMatiere = nullptr;
  }
  LigneMatiere(const LigneMatiere&) = delete;
  LigneMatiere& operator=(const LigneMatiere&) = delete;
};

// The students display pointed at the engine's own, and back at the screen's however it ends.
struct AffichageDetourne {
  TypeAffichageEleves Propre;
  GardeAffichageEleves Garde{&Propre};
  AffichageDetourne() = default;
  ~AffichageDetourne() { ViderAffichageEleves(); }
  AffichageDetourne(const AffichageDetourne&) = delete;
  AffichageDetourne& operator=(const AffichageDetourne&) = delete;
};

void Patienter(const std::function<void()>& Moteur, int32_t Copies) {
  const QString texte = VekCanvasDestination.SurImprimante()
                            ? Traduire("KalPrLstImpressionEnCours", u"Impression en cours ..."_s)
                            : Traduire("KalPrLstVeuillezPatienter", u"Veuillez patienter ..."_s);
  PatienterImpression(texte, Moteur, Copies);
}

}  // namespace

void (*ProcedureColonneEleve(const QString& Mot))(QString&) {
  static const std::pair<const char*, void (*)(QString&)> Textes[] = {
      {"Nom", TexteEleveNom},           {"Prenom", TexteElevePrenomListe},       {"Classe", NomClasseEleve},
      {"Naissance", TexteEleveNaissance}, {"Lieu", TexteEleveLieu},        {"Nation", TexteEleveNation},
      {"Sexe", TexteEleveSexe},         {"Majeur", TexteEleveMajeur},       {"NoNation", TexteEleveNoNation},
      {"DateEntree", TexteEleveDateEntree}, {"EtbPrece", TexteEleveEtbPrece}, {"DernEtb", TexteEleveDernEtb},
      {"Formation", TexteEleveFormation}, {"Redoubl", TexteEleveRedoubl}, {"Options", TexteEleveOptions},
      {"Groupes", TexteEleveGroupes},   {"Qualite", TexteEleveQualite},     {"Transport", TexteEleveStatut},
      {"DernForma", TexteEleveDernForma}, {"DernClasse", TexteEleveDernClasse},
  };
  for (const auto& [mot, procedure] : Textes)
    if (Mot == QLatin1String(mot)) return procedure;
  return nullptr;
}

std::vector<TypeColonne> ColonnesDuGenre(uint8_t Genre) {
  std::vector<TypeColonne> v;
  if (TableColonnes == nullptr) return v;
  GardePosition garde(TableColonnes, PileTable(TableColonnes));
  TableColonnes->Genre = Genre;
  TableColonnes->Rang = 0;  // ranks compare unsigned
  ChercherCle(TableColonnes, 2);
  for (; StatutTable > 0 && TableColonnes->Genre == Genre; EnregistrementSuivant(TableColonnes, 2))
    v.push_back(*TableColonnes);
  return v;
}

int32_t LargeurImprimee(int32_t Largeur, int32_t W) {
  const int64_t reference = std::max<int32_t>(LargeurReference, 1);
  const int64_t n = (2 * (static_cast<int64_t>(Largeur) + 1) * W + reference) / (2 * reference);
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::numeric_limits<int32_t>::max()));
}

namespace {

// The widths of one band's columns within W (BandesColonnesListe).
std::vector<int32_t> LargeursBande(const std::vector<BesoinColonneListe>& Colonnes, const std::vector<std::size_t>& Rangs,
                                   int32_t W) {
  struct Limites {
    int64_t Entier, Plancher, Minimum;
    bool Nomme;
  };
  std::vector<Limites> c;
  std::vector<int64_t> l;
  for (const std::size_t r : Rangs) {
    const BesoinColonneListe& b = Colonnes[r];
    const int64_t entier = std::max(b.Entier, 0), plancher = std::clamp<int64_t>(b.Plancher, 0, entier);
    c.push_back({entier, plancher, std::clamp<int64_t>(b.Minimum, 0, plancher), b.Nomme});
    l.push_back(std::max<int64_t>(b.Largeur, entier));
  }
  // Narrows the concerned columns towards their limit, in proportion to what each can give,
  // until the band fits W.
  const auto retrecir = [&](auto Concernee, auto Limite) {
    int64_t total = 0, marge = 0;
    for (std::size_t k = 0; k < l.size(); ++k) {
      total += l[k];
      if (Concernee(c[k])) marge += std::max<int64_t>(0, l[k] - Limite(c[k]));
    }
    int64_t exces = total - std::max(W, 0);
    if (exces <= 0 || marge == 0) return;
    const bool toute = marge <= exces;
    for (std::size_t k = 0; k < l.size(); ++k) {
      if (!Concernee(c[k])) continue;
      const int64_t a = std::max<int64_t>(0, l[k] - Limite(c[k]));
      if (a == 0) continue;
      const int64_t part = toute ? a : exces * a / marge;
      if (!toute) {
        exces -= part;
        marge -= a;
      }
      l[k] -= part;
    }
  };
  const auto toutes = [](const Limites&) { return true; };
  const auto noms = [](const Limites& x) { return x.Nomme; };
  const auto autres = [](const Limites& x) { return !x.Nomme; };
  retrecir(toutes, [](const Limites& x) { return x.Entier; });
  retrecir(noms, [](const Limites& x) { return x.Plancher; });
  retrecir(autres, [](const Limites& x) { return x.Plancher; });
  retrecir(noms, [](const Limites& x) { return x.Minimum; });
  // A column wider than a whole band at its minimum.
  retrecir(toutes, [](const Limites&) { return int64_t{0}; });
  return {l.begin(), l.end()};
}

// The columns in bands of at most W at their minimums, each band with one column of its own at
// least, the further bands opened by the repeated columns.
std::vector<BandeListe> Ranger(const std::vector<BesoinColonneListe>& Colonnes, int32_t W) {
  std::vector<BandeListe> bandes;
  std::vector<std::size_t> repetees;
  for (std::size_t i = 0; i < Colonnes.size(); ++i)
    if (Colonnes[i].Repete) repetees.push_back(i);
  std::size_t suivante = 0;
  while (suivante < Colonnes.size()) {
    BandeListe b;
    int64_t total = 0;
    if (!bandes.empty())
      for (const std::size_t r : repetees) {
        b.Colonnes.push_back(r);
        total += Colonnes[r].Minimum;
      }
    const std::size_t ouvertes = b.Colonnes.size();
    for (; suivante < Colonnes.size(); ++suivante) {
      if (std::find(b.Colonnes.begin(), b.Colonnes.end(), suivante) != b.Colonnes.end()) continue;
      const int64_t m = Colonnes[suivante].Minimum;
      if (b.Colonnes.size() > ouvertes && total + m > W) break;
      b.Colonnes.push_back(suivante);
      total += m;
    }
    if (b.Colonnes.size() == ouvertes) break;
    bandes.push_back(std::move(b));
  }
  return bandes;
}

}  // namespace

std::vector<BandeListe> BandesColonnesListe(const std::vector<BesoinColonneListe>& Colonnes, int32_t W) {
  std::vector<BandeListe> bandes = Ranger(Colonnes, W);
  if (bandes.size() > 1) {
    // Names are cut only where that spares a band: as many bands with the names whole, they are.
    std::vector<BesoinColonneListe> entiers = Colonnes;
    for (BesoinColonneListe& c : entiers) c.Minimum = std::max(c.Minimum, std::min(c.Plancher, c.Entier));
    std::vector<BandeListe> autres = Ranger(entiers, W);
    if (autres.size() == bandes.size()) {
      bandes = std::move(autres);
      for (BandeListe& b : bandes) b.Largeurs = LargeursBande(entiers, b.Colonnes, W);
      return bandes;
    }
  }
  for (BandeListe& b : bandes) b.Largeurs = LargeursBande(Colonnes, b.Colonnes, W);
  if (bandes.empty()) bandes.emplace_back();
  return bandes;
}

std::vector<uint32_t> MatieresAImprimer(const TDemandeImpression& Demande) {
  const TypeTableauIndices* s = SelectionSiChoisie(Demande, ListeMatieres);
  if (Demande.ListesAffichees[ListeMatieres]) return LignesTri(Demande.LignesListes[ListeMatieres], s);
  return ParIndex(TableMatieres, 2, true, s);
}

std::vector<uint32_t> ElevesAImprimer(const TDemandeImpression& Demande) {
  const TypeTableauIndices* s = SelectionSiChoisie(Demande, ListeEleves);
  std::vector<uint32_t> v = Demande.ListesAffichees[ListeEleves] ? LignesTri(Demande.LignesListes[ListeEleves], s)
                                                                 : ParIndex(TableEleves, 2, false, s);
  if (Demande.MasquerAutresClasses && TableEleves != nullptr) {
    const TElevesVus vus = ElevesVisibles(Demande);
    std::erase_if(v, [&vus](uint32_t n) { return !vus.Contient(n); });
  }
  return v;
}

std::vector<uint32_t> ProfesseursAImprimer(const TDemandeImpression& Demande) {
  return Records(Demande, TableProfesseurs, EnsembleProfesseursAImprimer);
}

std::vector<uint32_t> ClassesAImprimer(const TDemandeImpression& Demande) {
  std::vector<uint32_t> v = ClassesOuGroupes(Demande, TableClasses, ListeClasses, EnsembleClassesAImprimer,
                                             Demande.LignesListes[ListeClasses], [](const TypeClasse& c) { return c.Extraite != 0; });
  std::erase_if(v, [&Demande](uint32_t n) { return !ClasseVisible(Demande, n); });
  return v;
}

std::vector<uint32_t> GroupesAImprimer(const TDemandeImpression& Demande) {
  std::vector<uint32_t> v = ClassesOuGroupes(Demande, TableGroupes, ListeGroupes, EnsembleGroupesAImprimer,
                                             Demande.LignesListes[ListeGroupes], [](const TypeGroupe& g) { return g.Extrait != 0; });
  std::erase_if(v, [&Demande](uint32_t n) { return !GroupeVisible(Demande, n); });
  return v;
}

void MoteurListeMatieres(const TDemandeImpression& Demande) {
  GardePosition garde(TableMatieres, PileTable(TableMatieres));
  MoteurListe(0, GenreMatieresImpression,
              Traduire("KalPrLstImpressionListeMatieres", u"Impression de la liste des matières"_s),
              MatieresAImprimer(Demande), [](uint32_t n, const std::function<void()>& Imprimer) {
                if (!Courant(TableMatieres, n)) return false;
                LigneMatiere ligne;
                Imprimer();
                return true;
              });
}

void MoteurListeProfesseurs(const TDemandeImpression& Demande) {
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  MoteurListe(1, GenreProfesseursImpression,
              Traduire("KalPrLstImpressionListeProfesseurs", u"Impression de la liste des professeurs"_s),
              ProfesseursAImprimer(Demande), RangeeDe(TableProfesseurs));
}

void MoteurListeGroupes(const TDemandeImpression& Demande) {
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  MoteurListe(2, GenreGroupesImpression,
              Traduire("KalPrLstImpressionListeGroupes", u"Impression de la liste des groupes"_s),
              GroupesAImprimer(Demande), RangeeDe(TableGroupes));
}

void MoteurListeClasses(const TDemandeImpression& Demande) {
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  MoteurListe(3, GenreClassesImpression,
              Traduire("KalPrLstImpressionListeClasses", u"Impression de la liste des classes"_s),
              ClassesAImprimer(Demande), RangeeDe(TableClasses));
}

void MoteurListeEleves(const TDemandeImpression& Demande) {
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  MoteurListe(4, GenreElevesImpression,
              Traduire("KalPrLstImpressionListeEleve", u"Impression de liste des élèves"_s), ElevesAImprimer(Demande),
              RangeeDe(TableEleves));
}

void MoteurListeElevesParClasseOuGroupe(const TDemandeImpression& Demande) {
  const uint8_t v = VarianteListes == 5 ? 5 : 6;
  const bool classes = v == 6;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  Travail travail(v, Traduire("KalPrLstImpressionListeEleve", u"Impression de liste des élèves"_s));
  Page p;
  p.Variante = v;
  p.Genre = classes ? GenreElevesDesClasses : GenreElevesDesGroupes;
  p.Colonnes = ColonnesImprimees(p.Genre);
  ImprimerMarqueProduit();
  const std::vector<uint32_t> regroupements = classes ? ClassesAImprimer(Demande) : GroupesAImprimer(Demande);
  for (std::size_t k = 0; k < regroupements.size(); ++k) {
    if (!ImpressionAPoursuivre()) return;
    const uint32_t regroupement = regroupements[k];
    QString nom;
    if (classes) {
      if (!Courant(TableClasses, regroupement)) continue;
      nom = TableClasses->Nom.EnQString();
    } else {
      if (!Courant(TableGroupes, regroupement)) continue;
      nom = TableGroupes->Nom.EnQString();
    }
    std::vector<uint32_t> eleves;
    {
      AffichageDetourne detour;
      TypeTableauIndices un;
      AjouterElementEnFin(regroupement, un);
      detour.Propre.ColonneTri = Demande.ColonneTriEleves;
      CalculerAffichageEleves(classes ? AffichageClasses : AffichageGroupes, un);
      LibererEnsemble(un);
      detour.Propre.NumeroTri = Demande.NumeroTriEleves;
      TrierAffichageEleves();
      eleves = ElevesAffiches();
    }
    p.Titre = ParametresImpressionListes.TitreDePage[v].EnQString() + u' ' + nom;
    p.Disposer(eleves, RangeeDe(TableEleves));
    p.EnTete();
    p.TitresColonnes();
    int32_t y = 7 * p.h();
    if (!ImprimerLignes(p, eleves, RangeeDe(TableEleves), y)) return;
    p.PiedDePage();
    const bool derniere = k + 1 == regroupements.size();
    TerminerPageImpression(derniere ? 1 : 0);
    // After the last page nothing more is drawn: on the printer it would land on that page.
    if (!derniere) ImprimerMarqueProduit();
  }
}

void MoteurListeRessources(const TDemandeImpression& Demande) {
  switch (Demande.Liste) {
    case ListeMatieres: MoteurListeMatieres(Demande); break;
    case ListeProfesseurs: MoteurListeProfesseurs(Demande); break;
    case ListeGroupes:
      if (VarianteListes == 5)
        MoteurListeElevesParClasseOuGroupe(Demande);
      else
        MoteurListeGroupes(Demande);
      break;
    case ListeClasses:
      if (VarianteListes == 6)
        MoteurListeElevesParClasseOuGroupe(Demande);
      else
        MoteurListeClasses(Demande);
      break;
    case ListeEleves: MoteurListeEleves(Demande); break;
    default: break;
  }
}

void ImprimerListeMatieres(const TDemandeImpression& Demande) {
  if (AucuneMatiere()) {
    AfficherMessage(true, Traduire("KalPrLstAucuneDonnee", u"Aucune donnée!"_s), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    return;
  }
  Patienter([&Demande] { MoteurListeMatieres(Demande); }, Demande.Copies);
}

void ImprimerListeRessources(const TDemandeImpression& Demande) {
  Patienter([&Demande] { MoteurListeRessources(Demande); }, Demande.Copies);
}
