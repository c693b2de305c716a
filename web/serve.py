#!/usr/bin/env python3
"""Serves the web build as a host would (make web-play; the web test uses it too).

    web/serve.py SITE [--port 8080]

- A file is sent precompressed where the browser accepts it: FILE.br
  (brotli) or FILE.gz (gzip), written beside it by web/site.py, with
  Content-Encoding and Vary: Accept-Encoding.
- Packs are named by their content: a browser keeps them for a year without
  asking again. Every other file it asks about each time (no-cache: an
  unchanged one costs a 304), so a new version is seen at once.
- HTTP/1.1, as a host speaks it: connections kept open between requests, and
  each answer with its validators (ETag, Last-Modified), so a browser asking
  again with If-None-Match or If-Modified-Since gets a 304 without the body.
- Only 127.0.0.1 is listened on."""
import argparse, email.utils, functools, http.server, os, pathlib, sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".json": "application/json", ".pack": "application/octet-stream", ".html": "text/html; charset=utf-8",
         ".png": "image/png"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_head(self):
        path = pathlib.Path(self.translate_path(self.path))
        if path.is_dir():
            return super().send_head()  # the folder's listing, or a redirect to it with "/"
        if not path.is_file():
            self.send_error(404)
            return None
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        encoding, file = None, path
        for name, suffix in ENCODINGS:
            candidate = path.with_name(path.name + suffix)
            if name in accepted and candidate.is_file():
                encoding, file = name, candidate
                break
        stat = file.stat()
        modified = email.utils.formatdate(path.stat().st_mtime, usegmt=True)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}"'
        if self.unchanged(tag, path.stat().st_mtime):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", self.cache_control(path))
            self.end_headers()
            return None
        f = open(file, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(path.suffix, self.guess_type(str(path))))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.send_header("ETag", tag)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if path.suffix in (".wasm", ".js", ".json", ".html", ".webmanifest", ".pack"):
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", self.cache_control(path))
        self.end_headers()
        return f

    @staticmethod
    def cache_control(path):
        immutable = path.parent.name == "packs"
        return "public, max-age=31536000, immutable" if immutable else "no-cache"


    def unchanged(self, tag, mtime):
        """Whether the browser's copy is this one: its ETag named, else (no ETag asked about) not older."""
        match = self.headers.get("If-None-Match")
        if match is not None:
            return tag in [t.strip() for t in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        try:
            return since is not None and int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False


class SiteServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that drops a connection mid-answer (a tab closed during a download) is no fault here.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def server(site: pathlib.Path, port: int, handler=SiteHandler):
    return SiteServer(("127.0.0.1", port), functools.partial(handler, directory=str(site)))


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("site", type=pathlib.Path)
    ap.add_argument("--port", type=int, default=int(os.environ.get("WEB_PORT", 8080)))
    args = ap.parse_args()
    httpd = server(args.site, args.port)
    print(f"Nubaro: http://127.0.0.1:{httpd.server_address[1]}/nubaro.html  (Ctrl+C stops)", flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
