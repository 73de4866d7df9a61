Public Class {{ClassName}}

End Class
