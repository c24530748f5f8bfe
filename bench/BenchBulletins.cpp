// The report-card print engine on a 2,000-student school to the PDF printer: "Tout", every
// card of the first trimester with the three teacher rubrics, the council comments and the
// guardians' addresses (two copies for one student in three); on the page a new base prints
// (portrait, one page a card), then in landscape. Pages per second of wall time, and the ratio
// to a page floor run in turn with the job in the same loop (rapport_plancher): the words and
// lines of the job's own first page (as pdftotext and pdftocairo read them back: each line of
// words one text, in a regular font filling its box) drawn with QPdfWriter, without any layout,
// once for each page the job printed.
#include "DemandeEcrans.h"
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnOnglets.h"
#include "KalBulletin.h"
#include "KalFichier.h"
#include "KalParametresImpression.h"
#include "KalPrBul.h"
#include "KalPrChoix.h"
#include "KalShell.h"
#include "Kalprutl.h"
#include "TableInd.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>

#include <map>
#include <memory>
#include <vector>

namespace {

// Built once: the school with its guardians and comments, a template showing everything, the
// print settings of a new base, the PDF printer.
struct Banc {
  QTemporaryDir Dossier;
  EcoleGeneree Ecole;
  QString Fichier;
  uint8_t Portrait = 1;  // the orientation of a new base's settings
  Banc() {
    ParametresEcole p;
    p.NombreEleves = 2000;
    p.AvecBulletins = true;
    Ecole = GenererEcole(p);
    SelectionnerTrimestre(Ecole, 0);
    InitialiserParametresImpression();
    for (PremierEnregistrement(TableBulletins, 1); StatutTable > 0; EnregistrementSuivant(TableBulletins, 1)) {
      TypeBulletin& b = *TableBulletins;
      b.NombreRubriquesProfesseurs = 3;
      for (auto& r : b.RubriquesProfesseurs) r.Affichee = 1;
      b.NombreRubriquesGenerales = 3;
      b.NombreRubriquesOrientation = 3;
      for (auto& r : b.RubriquesConseil) {
        r.Affichee = 1;
        r.Periodes = 0xFFFF;
      }
      b.AfficherAbsences = 1;
      b.ImprimerAdresseResponsable = 1;
      b.AfficherEnseignants = 1;
      b.AfficherMoyenneGenerale = 1;
      b.AfficherSignataire = 1;
      ModifierEnregistrement(TableBulletins);
    }
    OngletCourant = OngletBulletins;
    ListeRessourceCourante = 3;
    ChoixDocuments = ChoixTout;
    VarianteBulletins = 3;
    Portrait = ParametresImpressionBulletins.Portrait[3];
    Fichier = Dossier.filePath(QStringLiteral("bulletins.pdf"));
    ImprimerEnPdf(Fichier);
    ReglerSelonBoutonImpression(1);
  }
};

// What a page of the job shows, in points from the top left corner.
struct PagePlancher {
  QSizeF Taille;
  struct Mot {
    QRectF Boite;
    QString Texte;
  };
  std::vector<Mot> Mots;
  std::vector<QLineF> Lignes;
  std::vector<QRectF> Pleins;
};

QString Sortie(const QString& Programme, const QStringList& Arguments) {
  QProcess p;
  p.start(Programme, Arguments);
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page of a PDF read back: its words with their boxes, its stroked segments and its
// filled shapes (their bounds); glyph outlines are left out.
PagePlancher LirePremierePage(const QString& Pdf, const QString& Dossier) {
  PagePlancher page;
  // Each line of words as one text at the line's box, as the job draws a run of words at once.
  const QString mots = Sortie(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", "-bbox-layout", Pdf, "-"});
  const QRegularExpression taille(QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re"));
  if (const auto m = taille.match(mots); m.hasMatch()) page.Taille = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
  const QRegularExpression ligne(
      QStringLiteral(R"re(<line xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*?)</line>)re"),
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression mot(QStringLiteral(R"re(<word [^>]*>([^<]*)</word>)re"));
  for (auto it = ligne.globalMatch(mots); it.hasNext();) {
    const auto m = it.next();
    QStringList textes;
    for (auto jt = mot.globalMatch(m.captured(5)); jt.hasNext();) textes << jt.next().captured(1);
    QString texte = textes.join(u' ');
    texte.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    texte.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    page.Mots.push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         texte});
  }
  const QString svg = Dossier + QStringLiteral("/page1.svg");
  Sortie(QStringLiteral("pdftocairo"), {"-svg", "-f", "1", "-l", "1", Pdf, svg});
  QFile f(svg);
  if (!f.open(QIODevice::ReadOnly)) return page;
  QString contenu = QString::fromUtf8(f.readAll());
  const qsizetype finDefs = contenu.lastIndexOf(QStringLiteral("</defs>"));
  if (finDefs >= 0) contenu = contenu.mid(finDefs);
  const QRegularExpression chemin(QStringLiteral(R"re(<path ([^>]*)/>)re"));
  const QRegularExpression d(QStringLiteral(R"re( d="([^"]*)")re"));
  const QRegularExpression matrice(QStringLiteral(R"re(transform="matrix\(([^)]*)\)")re"));
  for (auto it = chemin.globalMatch(contenu); it.hasNext();) {
    const QString attributs = it.next().captured(1);
    QTransform t;
    if (const auto m = matrice.match(attributs); m.hasMatch()) {
      const QStringList v = m.captured(1).split(QLatin1Char(','));
      if (v.size() == 6)
        t = QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble());
    }
    const QString trace = d.match(attributs).captured(1);
    // Moves, lines and closings; a closing goes back to where its part started.
    std::vector<QPointF> points;
    std::vector<bool> debuts;
    QPointF depart;
    const QStringList elements = trace.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype k = 0; k < elements.size(); ++k) {
      if ((elements[k] == u"M" || elements[k] == u"L") && k + 2 < elements.size()) {
        points.push_back(t.map(QPointF(elements[k + 1].toDouble(), elements[k + 2].toDouble())));
        debuts.push_back(elements[k] == u"M");
        if (debuts.back()) depart = points.back();
        k += 2;
      } else if (elements[k] == u"Z" && !points.empty()) {
        points.push_back(depart);
        debuts.push_back(false);
      }
    }
    if (points.empty()) continue;
    const bool trait = !attributs.contains(QStringLiteral("stroke:none")) && !attributs.contains(QStringLiteral("stroke=\"none\""));
    if (trait) {
      for (std::size_t k = 1; k < points.size(); ++k)
        if (!debuts[k]) page.Lignes.emplace_back(points[k - 1], points[k]);
    } else {
      QRectF bornes(points[0], points[0]);
      for (const QPointF& p : points) bornes |= QRectF(p, p);
      page.Pleins.push_back(bornes);
    }
  }
  return page;
}

// Pages copies of the page with QPdfWriter into Fichier: each text at its box, in a font whose
// height fills it, each segment and filled shape.
void DessinerPlancher(const PagePlancher& Page, int Pages, const QString& Fichier) {
  QPdfWriter ecrivain(Fichier);
  ecrivain.setPageSize(QPageSize(Page.Taille, QPageSize::Point));
  ecrivain.setPageMargins(QMarginsF());
  QPainter p(&ecrivain);
  const double echelle = ecrivain.resolution() / 72.0;
  std::map<int, QFont> polices;
  for (int n = 0; n < Pages; ++n) {
    if (n > 0) ecrivain.newPage();
    p.setPen(QPen(Qt::black, echelle * 0.5));
    for (const QLineF& l : Page.Lignes) p.drawLine(QLineF(l.p1() * echelle, l.p2() * echelle));
    for (const QRectF& r : Page.Pleins)
      p.fillRect(QRectF(r.topLeft() * echelle, r.bottomRight() * echelle), QColor(220, 220, 220));
    for (const PagePlancher::Mot& m : Page.Mots) {
      const int dixiemes = static_cast<int>(m.Boite.height() * 10 / 1.15);
      auto police = polices.find(dixiemes);
      if (police == polices.end()) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(dixiemes / 10.0);
        police = polices.emplace(dixiemes, f).first;
      }
      p.setFont(police->second);
      p.drawText(QPointF(m.Boite.left(), m.Boite.bottom() - m.Boite.height() * 0.2) * echelle, m.Texte);
    }
  }
}

Banc& LeBanc() { return BancUnique<Banc>(); }

// Argument 1: the orientation of a new base; 0: landscape.
void BM_BulletinsDeToutesLesClasses(benchmark::State& State) {
  Banc& banc = LeBanc();
  ParametresImpressionBulletins.Portrait[3] = State.range(0) != 0 ? banc.Portrait : 0;
  TDemandeImpression demande;
  demande.Onglet = OngletBulletins;
  demande.Liste = 3;
  demande.Choix = ChoixTout;
  const auto compterPages = [&banc] {
    const QString sortie = Sortie(QStringLiteral("pdfinfo"), {banc.Fichier});
    const qsizetype i = sortie.indexOf(QStringLiteral("Pages:"));
    return i < 0 ? 0 : sortie.mid(i + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
  };
  // The job once, for its pages and its first page's words and lines.
  MoteurImpressionBulletins(demande);
  const int pages = compterPages();
  const PagePlancher page = LirePremierePage(banc.Fichier, banc.Dossier.path());
  if (pages == 0 || page.Mots.empty()) return State.SkipWithError("pas de page à relire");
  const QString plancher = banc.Dossier.filePath(QStringLiteral("plancher.pdf"));
  double travail = 0, sol = 0;
  for (auto _ : State) {
    QElapsedTimer chrono;
    chrono.start();
    MoteurImpressionBulletins(demande);
    const double t = static_cast<double>(chrono.nsecsElapsed()) * 1e-9;
    chrono.restart();
    DessinerPlancher(page, pages, plancher);
    sol += static_cast<double>(chrono.nsecsElapsed()) * 1e-9;
    travail += t;
    State.SetIterationTime(t);
  }
  State.counters["bulletins"] = static_cast<double>(DernierBilanBulletins.Imprimes);
  State.counters["ignores"] = static_cast<double>(DernierBilanBulletins.Ignores);
  State.counters["pages"] = pages;
  State.counters["textes_page1"] = static_cast<double>(page.Mots.size());
  State.counters["lignes_page1"] = static_cast<double>(page.Lignes.size());
  const auto n = static_cast<double>(State.iterations());
  State.counters["pages_par_s"] = pages * n / travail;
  State.counters["plancher_pages_par_s"] = pages * n / sol;
  State.counters["rapport_plancher"] = travail / sol;
}
BENCHMARK(BM_BulletinsDeToutesLesClasses)->ArgName("base_neuve")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
